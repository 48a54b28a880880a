#pragma once

#include <QString>

#include <vector>

namespace zanvo {

class CEventObj;
class CSwf;
class CTextObj;

// From this version on a field can reach any variable by itself, and tells scripts when it changes.
constexpr int kFirstScriptedFieldVersion = 6;
inline const QString kFieldInstanceName = QStringLiteral("_text");
inline const QString kTextWrapperClass = QStringLiteral("TEXTWRAPPER");

// Whether the text is bound to a variable. One that cannot be used is reported.
bool CheckFieldVariable(const CTextObj& text, bool inOwnClip);

// The code in the clip around a field: it runs the handlers for changes and, for old players, ties the field to its
// variable.
class FieldScripts {
public:
    FieldScripts(const CTextObj& text, CSwf& swf);

    int GetFrameCount() const;
    // Every frame's actions, and the ends of all but the last.
    void WriteFrames();
    // Gives the variable the field's text, unless it has a value.
    void WriteVariableInit();

private:
    void WriteChangeHandler();
    void WriteFollowVariable();
    void WriteChangedFrame();
    void EmitChangedEvents();

    const CTextObj& m_text;
    CSwf& m_swf;
    QString m_target;
    QString m_name;
    bool m_bound;
    std::vector<CEventObj*> m_changedEvents;
};

} // namespace zanvo
