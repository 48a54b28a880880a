#include "stage/workspace/Observers.h"

#include "stage/workspace/Workspace.h"

#include <algorithm>
#include <vector>

namespace zanvo {

namespace {

template <class Observer>
std::vector<Observer*>& Living()
{
    static std::vector<Observer*> observers;
    return observers;
}

// An observer may create or destroy others.
template <class Observer, class Visit>
void ForEach(const Visit& visit)
{
    for (Observer* observer : std::vector(Living<Observer>())) {
        if (std::ranges::count(Living<Observer>(), observer) > 0)
            visit(*observer);
    }
}

} // namespace

DocumentActivityObserver::DocumentActivityObserver()
{
    Living<DocumentActivityObserver>().push_back(this);
}

DocumentActivityObserver::~DocumentActivityObserver()
{
    std::erase(Living<DocumentActivityObserver>(), this);
}

void NotifyDocumentListChanged()
{
    ForEach<DocumentActivityObserver>([](auto& observer) { observer.OnDocumentListChanged(); });
}

void NotifyDocumentActivated(CZanvoDoc& document)
{
    ForEach<DocumentActivityObserver>([&](auto& observer) { observer.OnDocumentActivated(document); });
}

void NotifyDocumentTitleChanged(CZanvoDoc& document)
{
    ForEach<DocumentActivityObserver>([&](auto& observer) { observer.OnDocumentTitleChanged(document); });
}

ActiveMovieObserver::ActiveMovieObserver()
{
    Living<ActiveMovieObserver>().push_back(this);
    if (CZanvoDoc* document = GetWorkspace().ActiveDocument())
        document->AddObserver(*this);
}

ActiveMovieObserver::~ActiveMovieObserver()
{
    std::erase(Living<ActiveMovieObserver>(), this);
    if (CZanvoDoc* document = GetWorkspace().ActiveDocument())
        document->RemoveObserver(*this);
}

void ForEachActiveMovieObserver(const std::function<void(ActiveMovieObserver&)>& visit)
{
    ForEach<ActiveMovieObserver>(visit);
}

} // namespace zanvo
