#include "tools/calendar_dialog.h"

#include "platform/qt_canvas.h"
#include "platform/qt_dialog_parts.h"
#include "tools/qt_tool_window.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvane {

namespace {

// The drawing surface: the form draws the whole month on every paint.
class CalendarSurface : public QWidget {
public:
    CalendarSurface(CalendarForm& form, QWidget* parent) : QWidget(parent), m_form(form) {
        setObjectName(ControlName(CalendarForm::kIdSurface));
        setMinimumSize(7 * 40, 8 * 22);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QtCanvas canvas(painter);
        m_form.draw(canvas, width(), height());
    }

private:
    CalendarForm& m_form;
};

} // namespace

CalendarDialog::CalendarDialog(Host& host, QWidget* parent) : QDialog(parent), m_form(host) {
    setObjectName(QStringLiteral("CalendarDialog"));
    setWindowTitle(QStringLiteral("Calendar"));

    m_surface = new CalendarSurface(m_form, this);
    QPushButton* next = ControlButton(this, QStringLiteral("Next"), CalendarForm::kIdNext);
    QPushButton* previous =
        ControlButton(this, QStringLiteral("Previous"), CalendarForm::kIdPrevious);
    QPushButton* quit = ControlButton(this, QStringLiteral("Quit"), CalendarForm::kIdQuit);
    for (QPushButton* button : {next, previous, quit})
        button->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_surface, 1);
    layout->addLayout(ButtonRow(nullptr, {previous, next, quit}));
    resize(360, 300);

    connect(next, &QPushButton::clicked, this, [this] {
        m_form.next();
        m_surface->update();
    });
    connect(previous, &QPushButton::clicked, this, [this] {
        m_form.previous();
        m_surface->update();
    });
    connect(quit, &QPushButton::clicked, this, &CalendarDialog::reject);
    KeepKeysFromFrame(this);
}

void CalendarDialog::reject() {
    if (m_form.quit())
        QDialog::reject();
}

} // namespace corvane
