#pragma once

#include "model/ZanvoObj.h"
#include "script/ScriptCompilation.h"
#include "script/lexer/ScriptSource.h"
#include "statements/events/EventConditions.h"

namespace zanvo {

// Where a handler lies in its script. The body includes its braces.
struct EventPositions {
    CScriptPositionInfo headerStart;
    CScriptPositionInfo headerEnd;
    CScriptPositionInfo bodyStart;
    CScriptPositionInfo bodyEnd;
};

// What a compiled handler is put into.
enum class EventWrap { None, ActionBlock, InitBlock, ButtonCondition };

// One handler of a placed object's script; by itself, an "on" or "onSelfEvent" handler of mouse and key conditions.
// The script text is the master copy: every setter queues the new header as an edit of the owner's text.
class CEventObj : public CZanvoObj {
public:
    using CZanvoObj::CZanvoObj;

    void Serialize(CArchive& ar) override;
    // Takes over settings, texts and positions without touching any script.
    virtual void CopyEventFrom(const CEventObj& other);

    bool IsEventObj() const override { return true; }
    bool IsExpanded() const override { return true; }
    bool CanHaveParent(const CZanvoObj* parent) const override;
    QString GetName() const override;
    int GetTreeIconId() const override;
    CZanvoObj* GetScriptHost() const override;

    // Kind.
    virtual bool IsAtFrameEvent() const { return false; }
    virtual bool IsClipEvent() const { return false; }
    virtual bool IsFunctionEvent() const { return false; }
    virtual bool IsChangedEvent() const { return false; }
    virtual bool IsSelfEvent() const { return m_self; }
    virtual bool IsButtonEvent() const { return !m_self; }
    bool IsMouseEvent() const { return IsSelfEvent() || IsButtonEvent(); }
    // Whether the handler runs in the timeline around its owner rather than in the owner.
    virtual bool RunsInParentScope() const { return IsButtonEvent(); }
    bool IsSupportedBy(const CSymbolObj& object) const;
    bool IsSupportedByOwner() const;

    // Settings. A kind ignores those that it does not have.
    quint32 GetFlags() const { return m_flags; }
    void SetFlags(quint32 flags) { ChangeSetting(m_flags, flags); }
    virtual void SetSelfEvent(bool self) { ChangeSetting(m_self, self); }
    virtual void SetButtonEvent(bool button) { SetSelfEvent(!button); }
    // Counted from 0; negative for every kind but a frame event.
    virtual int GetFrame() const { return -1; }
    virtual void SetFrame(int) {}
    virtual bool GetAfterPlacedObjectEvents() const { return false; }
    virtual void SetAfterPlacedObjectEvents(bool) {}
    virtual bool GetIncludingFirstFrame() const { return false; }
    virtual void SetIncludingFirstFrame(bool) {}

    // Text. A handler is leading text, header, open text, body and close text.
    virtual QString GetHeaderText() const;
    static QString GetDefaultBody() { return QStringLiteral("\n{\n}\n"); }
    QString GetNewHandlerText(int* braceOffset = nullptr) const;
    void SetLeadingText(const QString& text);
    QString GetOpenText() const;
    const QString& GetBodyText() const { return m_texts.body; }
    QString GetCloseText() const;
    QString GetFullText() const;
    // Gives up the header as the author spelled it for the one the program writes, and the carriage returns of
    // every text. Answers how many texts changed.
    int NormaliseTexts();

    // Place in the script.
    const EventPositions& GetScriptPositions() const { return m_positions; }
    void SetScriptPositions(const EventPositions& positions) { m_positions = positions; }
    void ResetScriptPositions() { m_positions = {}; }
    // Notes the handler's texts as the script has them, from `from` on. Returns where they end.
    int ReadTextsFrom(const QString& script, int from);
    // Whether the handler stands in the owner's own text, where it can be rewritten, and not in an included file.
    bool HasEditableRange() const;
    // The script of the owner, which holds the handler's statements, unless the handler has one of its own.
    const CScriptSource* GetScriptSource() const;
    // Gives the handler a body of its own, braces included, in place of its share of the owner's script: for a
    // handler that the output makes up and that no script holds. The owner's script does not change.
    void ReplaceScript(const QString& body);
    bool HasBody() const;
    // Null without a body. It is valid until the script changes.
    std::unique_ptr<CScriptTokenStream> MakeBodyTokenStream() const;

    // What the body means for its timeline. Only the frame kinds look, and they keep the answers until the body
    // changes.
    virtual void MarkDeclarationsDirty() {}
    virtual ScriptLabelScan GetDeclaredNames() const { return {}; }
    virtual int GetSoundCount() const { return 0; }
    // What the body declares and how many sounds it starts, whatever the kind; not kept.
    ScriptLabelScan ScanLabels() const;
    int CountSounds() const;

    // Output. A body that does not compile is reported and leaves nothing behind, and so does an empty one.
    // False without a body. An action block that the caller has opened stays open.
    // With `targetLevels`, the code runs that many timelines further out.
    bool EmitCode(CSwf& swf, EventWrap wrap, int targetLevels = 0, quint32* flagsOut = nullptr);
    // A mouse handler writes its button condition record for a negative frame, a frame event its actions for its own.
    virtual bool EmitAtFrame(CSwf& swf, int frame, int targetLevels = 0, quint32* flagsOut = nullptr);
    bool EmitAsActionBlock(CSwf& swf);
    // These answer a count: of action records, of frame tags (labels, sounds), of a button's sound records written,
    // and of sounds.
    int EmitBody(CSwf& swf);
    int ScanBodyPass1(CSwf* swf);
    int ScanBodyPass2(CSwf* swf);
    int ScanBodyPass3(CSwf* swf);

protected:
    bool AcceptsChild(const CZanvoObj& child) const override { return child.IsActionObj(); }
    void OnAddedToSelection() override;
    bool SelectsNeighbourWhenDeleted() const override { return true; }

    template <class T>
    void ChangeSetting(T& setting, const T& value)
    {
        if (std::exchange(setting, value) != value)
            RewriteHeaderInScript();
    }
    // EmitCode without the frame tags, which WriteFrameTags adds.
    void EmitActions(CSwf& swf, int targetLevels);
    void WriteFrameTags(CSwf& swf);

    bool m_self = false;

private:
    class Host;

    struct Texts {
        QString leading;
        // As the author spelled it; empty once a setting has changed.
        QString header;
        QString open;
        QString body;
        QString close;
    };

    void RewriteHeaderInScript();
    bool NeedsBraces() const;
    QString ComposeBody() const;
    void LoadOldTexts(CArchive& ar, int version);
    QString GetQualifiedName() const;
    // Messages of the script compiler name the handler by this.
    void SetCurrentScriptName() const;
    int RunPass(const std::function<int(CScriptTokenStream&, ScriptHost&)>& pass);
    int SaveLocalVariables(CSwf& swf);
    void EmitButtonCondition(CSwf& swf, int targetLevels);

    EventPositions m_positions;
    Texts m_texts;
    std::unique_ptr<CScriptSource> m_ownScript;
    // Below version 5 a `return` is a jump to the end of the handler.
    std::vector<int> m_returnJumps;
    quint32 m_flags = 0;
};

} // namespace zanvo
