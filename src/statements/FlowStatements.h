/*
 * Declares the statements that steer a script: branches, loops, switch, exception handling, jumps,
 * labels and comments. Blocks built on CConditionalAction hold their statements as children, while
 * else and case stand among those children and divide them. Try, catch, finally and the plain
 * block work differently, as flat siblings up to a closing statement. Several classes cover two
 * commands through a flag that also selects their script text, so the flag and the text can't
 * disagree. Fields hold script text without the surrounding keywords and brackets.
 */
#pragma once

#include "statements/ActionObj.h"

namespace zanvo {

// A branch. CActionElse children split its body.
class CActionIf : public CConditionalAction {
public:
    using CConditionalAction::CConditionalAction;
    void Serialize(CArchive& ar) override;
    int GetCommand() const override { return kInsertIf; }
    QString GetScriptText() const override { return "if (" + condition + ") {"; }
    // Differs from the script text only while the condition is empty.
    QString GetEditorText() const override;

    QString condition;
};

// Begins the next branch of the if block that it stands in.
class CActionElse : public CActionObj {
public:
    // One class serves else and else-if; the flag chooses the command and the text.
    explicit CActionElse(CZanvoObj* parent = nullptr, bool isElseIf = false) : CActionObj(parent), elseIf(isElseIf) {}
    void Serialize(CArchive& ar) override;
    int GetCommand() const override { return elseIf ? kInsertElseIf : kInsertElse; }
    // Lets code that walks the children of an if block find where the next branch begins.
    bool IsElse() const override { return true; }
    QString GetScriptText() const override { return elseIf ? "else if (" + condition + ") {" : "else {"; }
    QString GetEditorText() const override;

    // Used only for an else-if. A plain else may still hold one, which is saved but doesn't show
    // in the script.
    QString condition;
    bool elseIf;
};

// A loop that tests before its body or, as do-while, after it.
class CActionWhile : public CConditionalAction {
public:
    using CConditionalAction::CConditionalAction;
    void Serialize(CArchive& ar) override;
    int GetCommand() const override { return doWhile ? kInsertDo : kInsertWhile; }
    QString GetScriptText() const override { return doWhile ? "do {" : "while (" + condition + ") {"; }
    // A do-while loop carries its condition here, after the body: with "i<5" the block ends in "}
    // while (i<5);". Code that writes the block must therefore ask for this text instead of
    // assuming a brace.
    QString GetClosingText() const override { return doWhile ? "} while (" + condition + ");" : "}"; }
    QString GetEditorText() const override;

    QString condition;
    // Also changes the command to that of CActionDo, so the command alone doesn't tell the two
    // classes apart.
    bool doWhile = false;
};

// The opening of a do-while loop, without its condition.
class CActionDo : public FieldlessStatement<kInsertDo, CConditionalAction> {
public:
    using FieldlessStatement::FieldlessStatement;
    QString GetScriptText() const override { return "do {"; }
    QString GetEditorText() const override;
};

// for (first; second; third), or for (first in third).
class CActionFor : public CConditionalAction {
public:
    explicit CActionFor(CZanvoObj* parent = nullptr, bool isForIn = false) : CConditionalAction(parent), forIn(isForIn)
    {
    }
    void Serialize(CArchive& ar) override;
    // The flag alone decides, so changing forIn on an existing loop changes its command, its
    // script and the meaning of its fields.
    int GetCommand() const override { return forIn ? kInsertForIn : kInsertFor; }
    QString GetScriptText() const override;
    QString GetEditorText() const override;

    // The start statement, or the loop variable of a for-in loop.
    QString first;
    // The loop condition. A for-in loop leaves it out of its script.
    QString second;
    // The step, or the object that a for-in loop goes through.
    QString third;
    bool forIn;
};

// Runs its body with the given object as the scope.
class CActionWith : public CConditionalAction {
public:
    using CConditionalAction::CConditionalAction;
    void Serialize(CArchive& ar) override;
    int GetCommand() const override { return kInsertWith; }
    QString GetScriptText() const override { return "with (" + object + ") {"; }
    QString GetEditorText() const override;

    QString object;
};

// Its cases stand among the statements of its body.
class CActionSwitch : public CConditionalAction {
public:
    using CConditionalAction::CConditionalAction;
    void Serialize(CArchive& ar) override;
    int GetCommand() const override { return kInsertSwitch; }
    QString GetScriptText() const override { return "switch (" + value + ") {"; }
    // Shows a whole sample switch over several lines, not just the opening.
    QString GetEditorText() const override;

    QString value;
};

// A single line, not a block: the statements that belong to it follow as siblings, up to the next
// case or the end of the switch body.
class CActionCase : public CActionObj {
public:
    using CActionObj::CActionObj;
    void Serialize(CArchive& ar) override;
    int GetCommand() const override { return kInsertCase; }
    QString GetScriptText() const override { return "case " + value + u':'; }
    QString GetEditorText() const override;

    // The text between "case" and the colon, without either.
    QString value;
};

// Like a case, it only marks a place among its siblings.
class CActionDefault : public FieldlessStatement<kInsertDefault> {
public:
    using FieldlessStatement::FieldlessStatement;
    QString GetScriptText() const override { return "default:"; }
    QString GetEditorText() const override;
};

// Try, catch, finally and the plain block have no children: a CActionCloseBlock among their siblings ends them.
class CActionTry : public FieldlessStatement<kInsertTry> {
public:
    using FieldlessStatement::FieldlessStatement;
    QString GetScriptText() const override { return "try {"; }
};

// The opening line of a handler; the type is optional.
class CActionCatch : public CActionObj {
public:
    using CActionObj::CActionObj;
    void Serialize(CArchive& ar) override;
    int GetCommand() const override { return kInsertCatch; }
    // A handler has no target, so setting one does nothing.
    void SetTarget(const QString&) override {}
    QString GetScriptText() const override;
    QString GetEditorText() const override;

    QString variable;
    QString type;
};

class CActionFinally : public FieldlessStatement<kInsertFinally> {
public:
    using FieldlessStatement::FieldlessStatement;
    QString GetScriptText() const override { return "finally {"; }
};

// The value is written between "throw" and the semicolon as it stands.
class CActionThrow : public CActionObj {
public:
    using CActionObj::CActionObj;
    void Serialize(CArchive& ar) override;
    int GetCommand() const override { return kInsertThrow; }
    QString GetScriptText() const override { return "throw " + value + u';'; }

    QString value;
};

// Opens a bare pair of braces. The matching CActionCloseBlock must follow among the siblings.
class CActionBlock : public FieldlessStatement<kInsertBlock> {
public:
    using FieldlessStatement::FieldlessStatement;
    QString GetScriptText() const override { return "{"; }
};

// Ends the nearest open try, catch, finally or plain block before it. Blocks with children don't
// use it, as they have a closing text of their own.
class CActionCloseBlock : public FieldlessStatement<kInsertCloseBlock> {
public:
    using FieldlessStatement::FieldlessStatement;
    QString GetScriptText() const override { return "}"; }
};

// Also supplies the break line in the editor's sketch of a case.
class CActionBreak : public FieldlessStatement<kInsertBreak> {
public:
    using FieldlessStatement::FieldlessStatement;
    QString GetScriptText() const override { return "break;"; }
};

class CActionContinue : public FieldlessStatement<kInsertContinue> {
public:
    using FieldlessStatement::FieldlessStatement;
    QString GetScriptText() const override { return "continue;"; }
};

class CActionReturn : public CActionObj {
public:
    using CActionObj::CActionObj;
    void Serialize(CArchive& ar) override;
    int GetCommand() const override { return kInsertReturn; }
    // The empty case is treated apart so that no space is left before the semicolon.
    QString GetScriptText() const override { return value.isEmpty() ? "return;" : "return " + value + u';'; }

    QString value;
};

// Labels its frame. The label is stored as the object's name.
class CActionLabel : public CActionObj {
public:
    using CActionObj::CActionObj;
    void Serialize(CArchive& ar) override;
    int GetCommand() const override { return kInsertLabel; }
    QString GetScriptText() const override;
    QString GetEditorText() const override;
    // Gives the sanitized form of the name, which is empty for a statement without a label.
    QString GetLabelName() const override;
    // Use this rather than setting the name directly, so that the stored name is already in
    // sanitized form.
    void SetLabelName(const QString& label);

    // Also an anchor of the web page that shows the movie.
    bool anchor = false;
};

class CActionComment : public CActionObj {
public:
    explicit CActionComment(CZanvoObj* parent = nullptr, bool isBlock = false) : CActionObj(parent), block(isBlock) {}
    void Serialize(CArchive& ar) override;
    int GetCommand() const override { return block ? kInsertBlockComment : kInsertLineComment; }
    // The text is kept without its comment signs, so switching between the two kinds only needs
    // the flag.
    QString GetScriptText() const override { return block ? "/*" + text + "*/" : "//" + text; }

    QString text;
    // Set by the constructor, then replaced on loading, either by the stored flag or, for old
    // records, by a look at the text.
    bool block;
};

} // namespace zanvo
