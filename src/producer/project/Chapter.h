#pragma once

#include "platform/JobFile.h"

#include <QString>

#include <array>
#include <memory>
#include <span>
#include <vector>

namespace zanvo {

class CArchive;
class CChapterItem;
class CDVDButton;
class CProducerProject;

// The VCD and DVD key numbers at which a chapter's buttons begin to be menu and user buttons.
inline constexpr int kFirstMenuButtonKey = 5;
inline constexpr int kFirstUserButtonKey = 10;
// A button colour index past the DVD colour table: no colour.
inline constexpr int kNoDvdColour = 16;

// The nine colour indexes of a chapter's DVD menu buttons, by part and state.
struct DvdButtonColours {
    int rectBasic;
    int rectHighlight;
    int rectAction;
    int patBasic;
    int patHighlight;
    int patAction;
    int textBasic;
    int textHighlight;
    int textAction;
};

// One titled section of the output: items that play one after the other, an optional soundtrack under them, the
// play, wait and loop settings of the disc menus and the chapter's buttons.
class CChapter {
public:
    CChapter(CProducerProject* project, const QString& name);
    virtual ~CChapter();
    CChapter(const CChapter&) = delete;
    CChapter& operator=(const CChapter&) = delete;

    virtual bool SerializeKeyed(CArchive& ar);
    bool SerializeProfile(CArchive& ar) const;

    CProducerProject* GetProject() const { return m_project; }
    const QString& GetName() const { return m_name; }
    const QString& GetSoundtrackPath() const { return m_soundtrackPath; }
    int GetHaveSoundtrack() const { return m_haveSoundtrack; }
    int GetSoundtrackLoop() const { return m_soundtrackLoop; }
    int GetPlayMode() const { return m_playMode; }
    int GetWaitMode() const { return m_waitMode; }
    int GetWaitSecond() const { return m_waitSecond; }
    int GetNextChapterToPlay() const { return m_nextChapterToPlay; }
    DvdButtonColours GetButtonColours() const;

    // Measured during a run and kept in the project's binary file.
    void SetTiming1(float value) { m_timings[0] = value; }
    void SetTiming2(float value) { m_timings[1] = value; }
    // Milliseconds of work per second of chapter.
    void SetSpeedRatio(float value) { m_timings[2] = value; }
    void SetEncodeRatio(float value) { m_timings[3] = value; }
    const std::array<float, 5>& GetTimings() const { return m_timings; }

    int GetItemCount() const { return int(m_items.size()); }
    CChapterItem* GetItemAt(int index) const;
    int GetItemIndex(const CChapterItem* item) const;
    void AppendItem(std::unique_ptr<CChapterItem> item);
    CChapterItem* GetFirstItem();
    CChapterItem* GetNextItem();

    CDVDButton* GetFirstButton();
    CDVDButton* GetNextButton();
    int GetButtonCount() const { return int(m_buttons.size()); }
    const std::vector<std::unique_ptr<CDVDButton>>& Buttons() const { return m_buttons; }
    CDVDButton* FindButtonByKeyID(int keyId) const;
    void AppendButton(std::unique_ptr<CDVDButton> button);
    int GetUserButtonCount() const;
    int GetUserButtonIndex(const CDVDButton* button) const;
    CDVDButton* GetMenuButtonAt(int index) const;

    int GetTotalFrameCount() const;
    int GetItemStartMs(const CChapterItem* item) const;
    int GetMsFromItem(const CChapterItem* item) const;
    int GetMsFromItemThrough(const CChapterItem* item, const CChapterItem* target) const;
    int GetTotalMs() const;
    int GetTotalSeconds() const { return GetTotalMs() / 1000; }
    int GetItemSoundSpanMs(const CChapterItem* item) const;
    bool HasSound() const;
    bool IsInteractive() const;
    QString GetNumLoopText() const;
    QString GetWaitText() const;
    QString GetJumpTimingText() const;

    static std::span<const JobKey<CChapter>> JobKeys();

private:
    static const JobKey<CChapter> kJobKeys[];

    void ReadItems(CArchive& ar);
    void ReadButtons(CArchive& ar);
    void WriteKeyed(CArchive& ar) const;

    std::vector<std::unique_ptr<CChapterItem>> m_items;
    size_t m_itemCursor = 0;
    QString m_soundtrackPath;
    int m_soundtrackLoop = 1;
    int m_haveSoundtrack = 0;
    std::vector<std::unique_ptr<CDVDButton>> m_buttons;
    size_t m_buttonCursor = 0;
    int m_interactivityReactionMode = 1;
    int m_navigationPreset = 0;
    int m_playMode = 0;
    int m_waitMode = 1;
    int m_waitSecond = 0;
    int m_numLoop = 1;
    int m_nextChapterToPlay = -1;
    QString m_name;
    CProducerProject* m_project;
    int m_rectBasicColour = kNoDvdColour;
    int m_rectHighlightColour = 7;
    int m_rectActionColour = 6;
    int m_patBasicColour = kNoDvdColour;
    int m_patHighlightColour = 7;
    int m_patActionColour = 6;
    int m_textBasicColour = 3;
    int m_textHighlightColour = 7;
    int m_textActionColour = 6;
    std::array<float, 5> m_timings = {};
};

// The item's duration truncated to whole milliseconds; -1 for no item.
int GetItemDurationMs(const CChapterItem* item);

} // namespace zanvo
