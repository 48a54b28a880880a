#pragma once

#include "platform/SmartHandle.h"

#include <QHash>
#include <QStringList>

namespace zanvo {

class CScript;
class CSwf;
class CZSScope;
class ScriptHost;

using ScriptNode = CSmartHandle<CScript>;

enum class ScriptPass { Compile, Export, Sound, SoundCount, Label, Variable };

// The state of one run over a syntax tree, whether it writes actions, scans or evaluates.
struct CScriptCodeContext {
    bool valid = true;
    ScriptPass pass = ScriptPass::Compile;

    CSwf* swf = nullptr;
    int version = 0; // of the writer's movie; 0 without a writer
    ScriptHost* owner = nullptr;
    // The owner, but null inside code that runs on another timeline than the owner's.
    ScriptHost* host = nullptr;
    CZSScope* scope = nullptr;

    int stackCount = 0;
    bool wantValue = false;
    bool inFunction = false;
    // The for-in loops around the code being written, each with names on the stack.
    int openEnumerations = 0;

    // The labels, sounds or declarations that a scan has met.
    int foundCount = 0;
    bool callsStop = false;
    bool callsFrameNavigation = false;
    bool usesPreload = false;
    QStringList labels;
    QStringList variables;

    QHash<QString, ScriptNode> constants;
    QHash<QString, QString> declaredTypes;

    // Spent by loop rounds and long texts, so that no evaluation hangs the editor.
    int evaluationBudget = 1'000'000;

    // A fresh context; the writer and the owner may be null.
    static CScriptCodeContext For(CSwf* swf, ScriptHost* owner);

    bool TargetsVersionBelow(int limit) const { return version > 0 && version < limit; }
};

// Names ignore case in movies before version 7: by the writer's version, or by the context's (exact when null).
int ScriptNamesCompare(QStringView a, QStringView b, const CSwf* writer);
bool ScriptNamesEqual(QStringView a, QStringView b, const CSwf* writer);
bool ScriptNamesEqualIn(QStringView a, QStringView b, const CScriptCodeContext* context);

} // namespace zanvo
