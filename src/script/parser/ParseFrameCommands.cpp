/*
 * Parses the commands that belong to a frame: labels, preloading and sounds. Those with arguments
 * go through ParseLiteralArguments, which checks position by position that each is a constant of
 * the expected type. The sound commands then also consult the current surroundings and are refused
 * inside a conditional or loop.
 */
#include "script/parser/ScriptParser.h"
#include "script/tree/FrameCommands.h"

namespace zanvo {

namespace {

// A sound command stands unconditionally in its frame.
ScriptNode RefuseInConditional(const CScriptTokenStream& stream)
{
    RecordScriptErrorPosition(stream);
    SetScriptErrorMessageId(IDS_SCRIPT_CONDITIONAL_SOUND);
    return nullptr;
}

} // namespace

// Reads the command word and at least one literal; `types` gives the type of each position.
bool CScriptParser::ParseLiteralArguments(std::span<const QString> types, ScriptNodes& arguments)
{
    Advance();
    if (!Require(u'('))
        return false;
    // Reads no more arguments than there are types. A surplus one leaves its comma unread, which
    // the Require below reports. Fewer are accepted, so playSound passes with its name alone.
    do {
        if (!arguments.emplace_back(ParseDeclaredName())) {
            RaiseExpectedQuotedString(Token().GetText(), m_previousText);
            return Failed();
        }
    } while (arguments.size() < types.size() && Accept(u','));
    if (!Require(u')'))
        return false;
    // Types are checked only once the closing bracket has been read, which is why the error points
    // after `)`.
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const QString type = arguments[index]->GetStaticTypeAlone();
        const bool fits = types[index] == ScriptType::Number ? IsNumericTypeName(type) : type == types[index];
        if (!fits || !arguments[index]->IsConstantAlone()) {
            RaiseUnexpectedAfter(Token().GetText(), ")");
            return Failed();
        }
    }
    return true;
}

ScriptNode CScriptParser::ParseSetLabel()
{
    // Has to be read first, because ParseLiteralArguments advances past the command word.
    const bool isAnchor = Token().IsWordNoCase(u"setLabelAnchor");
    ScriptNodes label;
    return ParseLiteralArguments({&ScriptType::String, 1}, label) ? Make<CScript_SetLabel>(label[0], isAnchor)
                                                                  : nullptr;
}

ScriptNode CScriptParser::ParsePreloadContent()
{
    Advance();
    return Require(u'(') && Require(u')') ? Make<CScript_PreloadContent>() : nullptr;
}

ScriptNode CScriptParser::ParseStopSound()
{
    ScriptNodes name;
    if (!ParseLiteralArguments({&ScriptType::String, 1}, name))
        return nullptr;
    // Tested after the arguments, so a mistake in them is reported before the misplaced command.
    if (m_surroundings.inConditionalOrLoop)
        return RefuseInConditional(m_stream);
    return Make<CScript_StopSound>(name[0]);
}

ScriptNode CScriptParser::ParsePlaySound()
{
    using namespace ScriptType;
    const QString types[] = {String, Boolean, Number, Number, Boolean, Boolean, String};
    ScriptNodes arguments;
    if (!ParseLiteralArguments(types, arguments))
        return nullptr;
    if (m_surroundings.inConditionalOrLoop)
        return RefuseInConditional(m_stream);
    return Make<CScript_PlaySound>(std::move(arguments));
}

} // namespace zanvo
