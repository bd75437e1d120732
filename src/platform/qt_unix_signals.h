#pragma once

#include <QObject>

#include <initializer_list>
#include <vector>

class QSocketNotifier;

namespace corvane {

// Turns Unix signals (SIGTERM, SIGHUP, ...) into a Qt signal on the event loop. The handler
// itself only writes the signal's number to a pipe, the one thing that is safe in a handler;
// everything else runs later, between events, where the program's state is whole. One watcher
// at a time; its handlers are taken back when it goes.
class UnixSignalWatcher : public QObject {
    Q_OBJECT

public:
    UnixSignalWatcher(std::initializer_list<int> signalNumbers, QObject* parent = nullptr);
    ~UnixSignalWatcher() override;
    bool installed() const { return m_notifier != nullptr; }

signals:
    void received(int signalNumber);

private:
    void readPipe();

    QSocketNotifier* m_notifier = nullptr;
    std::vector<int> m_signals;
};

} // namespace corvane
