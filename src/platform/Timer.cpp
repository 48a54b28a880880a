#include "platform/Timer.h"

#include "platform/Clock.h"

#include <QCoreApplication>

#include <algorithm>

namespace zanvo {

XTimerBase::~XTimerBase()
{
    XTimerImpl::Instance().Unregister(*this);
}

void XTimerBase::StartTimer(int intervalMs)
{
    StopTimer();
    XTimerImpl::Instance().Register(*this, intervalMs);
}

void XTimerBase::StopTimer()
{
    XTimerImpl::Instance().Unregister(*this);
}

bool XTimerBase::IsTimerRunning() const
{
    return XTimerImpl::Instance().IsRegistered(*this);
}

XTimerImpl& XTimerImpl::Instance()
{
    // Never destroyed: users with static storage unregister during exit.
    static XTimerImpl* const instance = new XTimerImpl;
    return *instance;
}

void XTimerImpl::Register(XTimerBase& user, int intervalMs)
{
    Unregister(user);
    m_entries.push_back({&user, m_nextId++, intervalMs, GetTickCount() + intervalMs});
    if (!m_timer && QCoreApplication::instance()) {
        m_timer = new QTimer(QCoreApplication::instance());
        QObject::connect(m_timer, &QTimer::timeout, [this] { Dispatch(); });
    }
    if (m_timer && !m_timer->isActive())
        m_timer->start(kTickMs);
}

void XTimerImpl::Unregister(const XTimerBase& user)
{
    std::erase_if(m_entries, [&user](const Entry& entry) { return entry.user == &user; });
    if (m_entries.empty() && IsTicking())
        m_timer->stop();
}

bool XTimerImpl::IsRegistered(const XTimerBase& user) const
{
    return std::ranges::find(m_entries, &user, &Entry::user) != m_entries.end();
}

void XTimerImpl::Dispatch()
{
    const int64_t now = GetTickCount();
    const auto find = [this](uint64_t id) { return std::ranges::find(m_entries, id, &Entry::id); };
    for (const Entry& started : std::vector(m_entries)) {
        const auto entry = find(started.id);
        if (entry == m_entries.end() || entry->dueTick >= now)
            continue;
        entry->dueTick += entry->intervalMs;
        // A user that has restarted or destroyed itself is no longer the entry that asked to stop.
        if (!started.user->OnTimer() && find(started.id) != m_entries.end())
            Unregister(*started.user);
    }
}

} // namespace zanvo
