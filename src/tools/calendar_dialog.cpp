/*
 * Shows a month drawn by CalendarForm on its own widget, with Previous, Next and Quit buttons, and
 * presents the same month to assistive technology as a read-only table. The surface and the table
 * both read the form's shown month. The buttons change it through the form, and then monthChanged
 * repaints the surface and tells accessibility what changed. The accessibility factory is
 * installed the first time a dialog is built and answers only for CalendarSurface objects.
 */
#include "tools/calendar_dialog.h"

#include "platform/qt_announce.h"
#include "platform/qt_canvas.h"
#include "platform/qt_dialog_parts.h"
#include "platform/qt_readonly_table.h"
#include "tools/qt_tool_window.h"

#include <QAccessible>
#include <QApplication>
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
        // Seven columns of 40 pixels and eight rows of 22: a title row, the weekdays' row and six
        // weeks.
        setMinimumSize(7 * 40, 8 * 22);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }

    CalendarForm& form() const { return m_form; }

protected:
    // The whole month is redrawn at the widget's current size, since the form lays itself out from
    // width and height.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QtCanvas canvas(painter);
        m_form.draw(canvas, width(), height());
    }

private:
    CalendarForm& m_form;
};

const char* const kWeekdays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                 "Thursday", "Friday", "Saturday"};
constexpr int kWeeks = 6;
constexpr int kWeekdayCount = 7;

// The month as a table named by the month: the weekdays as column headings, six weeks of days.
class AccessibleCalendar : public ReadOnlyTableAccessible {
public:
    explicit AccessibleCalendar(CalendarSurface* surface)
        : ReadOnlyTableAccessible(surface), m_surface(surface) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return QString::fromStdString(MonthTitle(m_surface->form().shownMonth()));
        return QAccessibleWidget::text(t);
    }
    int columnCount() const override { return kWeekdayCount; }
    int rowCount() const override { return kWeeks; }
    // A row below 0 asks for a heading, which is the weekday's name. A day of 0 or less gives an
    // empty cell.
    QString cellText(int row, int column) const override {
        if (column < 0 || column >= kWeekdayCount)
            return QString();
        if (row < 0)
            return QString::fromLatin1(kWeekdays[column]);
        const int day = DayInGrid(m_surface->form().shownMonth(), row, column);
        return day > 0 ? QString::number(day) : QString();
    }
    // As the form draws them: a title row, the weekdays' row, then the weeks.
    QRect cellRect(int row, int column) const override {
        // A 280 by 176 surface gives 40 by 22 cells, and week 0 starts at y 44, below the two top
        // rows. mapToGlobal turns this into screen coordinates.
        const int w = m_surface->width() / kWeekdayCount, h = m_surface->height() / 8;
        return QRect(m_surface->mapToGlobal(QPoint(column * w, (row + 2) * h)), QSize(w, h));
    }

private:
    CalendarSurface* m_surface;
};

// For any object other than a CalendarSurface this returns nullptr, leaving that object to Qt's
// other factories.
QAccessibleInterface* MakeCalendarTable(const QString&, QObject* object) {
    if (auto* surface = dynamic_cast<CalendarSurface*>(object))
        return new AccessibleCalendar(surface);
    return nullptr;
}

} // namespace

CalendarDialog::CalendarDialog(Host& host, QWidget* parent) : QDialog(parent), m_form(host) {
    setObjectName(QStringLiteral("CalendarDialog"));
    setWindowTitle(QStringLiteral("Calendar"));

    // A function-local static is set up once, so the factory is installed only once however many
    // dialogs are built.
    static const bool factory = (QAccessible::installFactory(&MakeCalendarTable), true);
    (void)factory;
    m_surface = new CalendarSurface(m_form, this);
    QPushButton* next = ControlButton(this, QStringLiteral("Next"), CalendarForm::kIdNext);
    QPushButton* previous =
        ControlButton(this, QStringLiteral("Previous"), CalendarForm::kIdPrevious);
    QPushButton* quit = ControlButton(this, QStringLiteral("Quit"), CalendarForm::kIdQuit);
    // With autoDefault off, Enter does not press whichever of these buttons has the focus.
    for (QPushButton* button : {next, previous, quit})
        button->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_surface, 1);
    layout->addLayout(ButtonRow(nullptr, {previous, next, quit}));
    resize(360, 300);

    connect(next, &QPushButton::clicked, this, [this] {
        m_form.next();
        monthChanged();
    });
    connect(previous, &QPushButton::clicked, this, [this] {
        m_form.previous();
        monthChanged();
    });
    // Quit goes through reject, as the close button does, so the form decides whether the dialog
    // ends.
    connect(quit, &QPushButton::clicked, this, &CalendarDialog::reject);
    KeepKeysFromFrame(this);
}

void CalendarDialog::monthChanged() {
    m_surface->update();
    // No accessibility events are built when nothing is listening.
    if (!AccessibilityListening())
        return;
    // The grid is named by its month and holds new days; the month is said where the keyboard
    // is (the button just pressed, as a rule).
    QAccessibleEvent name(m_surface, QAccessible::NameChanged);
    TellAccessibility(&name);
    // Every one of the six weeks and seven weekdays may now hold a different day, so the whole
    // grid is reported as changed.
    QAccessibleTableModelChangeEvent days(m_surface, QAccessibleTableModelChangeEvent::DataChanged);
    days.setFirstRow(0);
    days.setLastRow(kWeeks - 1);
    days.setFirstColumn(0);
    days.setLastColumn(kWeekdayCount - 1);
    TellAccessibility(&days);
    // The month is announced at the focused widget only when that widget is in this dialog;
    // otherwise nullptr is passed.
    QWidget* focused = QApplication::focusWidget();
    Announce(focused && focused->window() == this ? focused : nullptr,
             QString::fromStdString(MonthTitle(m_form.shownMonth())));
}

void CalendarDialog::reject() {
    if (m_form.quit())
        QDialog::reject();
}

} // namespace corvane
