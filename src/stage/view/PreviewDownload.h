#pragma once

#include <functional>

namespace zanvo {

// The download that a preview imitates. The debug panel sets its pace and shows how far it has come.
struct PreviewDownload {
    enum class Speed { Unlimited, Custom, Modem, Isdn, Broadband512, Broadband1536, Broadband3072 };

    // In units of 1024 bits a second.
    double GetStreamSpeed() const;
    // A new download is never paused.
    void SetDownloadStarted();
    void SetDownloadEnded();
    void SetLoadedShare(int share);
    void Refresh() const;

    Speed speed = Speed::Unlimited;
    double customSpeed = 512;
    bool paused = false;

    bool downloading = false;
    // In thousandths.
    int loadedShare = 0;
    // Called when the preview has changed any of these.
    std::function<void()> changed;
};

PreviewDownload& GetPreviewDownload();

} // namespace zanvo
