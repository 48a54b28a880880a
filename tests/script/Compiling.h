#pragma once

#include "script/ScriptCompilation.h"
#include "script/lexer/ScriptTokenStream.h"
#include "swf/Swf.h"

namespace zanvo {

// A script ready for any number of passes.
struct TestScript {
    explicit TestScript(const QString& text) : source(text) { source.Preprocess("main"); }

    CScriptSource source;
    CScriptTokenStream stream{&source};
};

// Writes one list of actions, for a file unless it is a preview.
class TestActions : public CSwf {
public:
    explicit TestActions(int version, bool isPreview = false) : m_isPreview(isPreview)
    {
        SetVersion(version);
        BeginActionBlock();
    }

    bool IsPlainOutput() const override { return m_isPreview; }
    // The code is played, as that of an exported or previewed movie.
    bool IsMeasuring() const override { return false; }

    TestActions& Compile(const QString& text, ScriptHost* host = nullptr)
    {
        TestScript script(text);
        answeredCount = CompileScriptStatements(script.stream, *this, host);
        return *this;
    }
    // With the constant pool and the end mark.
    QByteArray Take() { return TakeActionList(); }

    // What the last compile answered: the number of action records that it began.
    int answeredCount = 0;

private:
    bool m_isPreview;
};

} // namespace zanvo
