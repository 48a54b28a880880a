#pragma once

#include "model/document/DocumentObserver.h"

#include <functional>

namespace zanvo {

// Hears about the set of open movies for as long as it lives.
class DocumentActivityObserver {
public:
    DocumentActivityObserver();
    virtual ~DocumentActivityObserver();
    Q_DISABLE_COPY_MOVE(DocumentActivityObserver)

    virtual void OnDocumentListChanged() {}
    virtual void OnDocumentActivated(CZanvoDoc&) {}
    // Title, path or modified flag of any open movie.
    virtual void OnDocumentTitleChanged(CZanvoDoc&) {}
};

void NotifyDocumentListChanged();
void NotifyDocumentActivated(CZanvoDoc& document);
void NotifyDocumentTitleChanged(CZanvoDoc& document);

// Observes whichever movie is active for as long as it lives. A switch to another movie, or to none, arrives as
// OnMovieReplacing and OnMovieReplaced.
class ActiveMovieObserver : public DocumentObserver {
public:
    ActiveMovieObserver();
    ~ActiveMovieObserver() override;
    Q_DISABLE_COPY_MOVE(ActiveMovieObserver)
};

void ForEachActiveMovieObserver(const std::function<void(ActiveMovieObserver&)>& visit);

} // namespace zanvo
