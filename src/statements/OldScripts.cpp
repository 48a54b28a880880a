/*
 * Rewrites script text of an older dialect and reports the lines that came out different. One
 * conversion copies the text character by character and changes only what stands outside strings
 * and comments; the other reads it into tokens, pairs the brackets and edits by offset. Both leave
 * their input alone and pass the old and the new text to the same comparison, which adds the
 * differing lines to the report. No state is kept between calls.
 */
#include "statements/OldScripts.h"

#include "model/movie/ChangeReport.h"
#include "platform/names/ClipProperties.h"
#include "platform/names/ReservedWords.h"
#include "platform/names/ScriptText.h"
#include "script/lexer/TextScanners.h"

#include <map>

namespace zanvo {

namespace {

constexpr QStringView kOldNearTarget = u"nearTarget";

// Where the copy stands. Old scripts had no escapes: a quote inside a string was doubled.
enum class OldTextState { Code, BlockComment, LineComment, SingleQuoted, DoubleQuoted };

// The proximity test is renamed where it stands as a name of its own and something follows it; a longer name
// that merely contains it is the author's and stays.
bool IsOldNearTarget(const QString& text, qsizetype at)
{
    const qsizetype end = at + kOldNearTarget.size();
    // The length is tested first because sliced() needs a range inside the text. Being strict, the
    // test also makes text[end] readable, so a name that ends the text is not renamed.
    return end < text.size() &&
           QStringView(text).sliced(at, kOldNearTarget.size()).compare(kOldNearTarget, Qt::CaseInsensitive) == 0 &&
           (at == 0 || !IsIdentifierCharacter(text[at - 1])) && !IsIdentifierCharacter(text[end]);
}

struct PlacedToken {
    CScriptToken token;
    int offset = 0;
    // For an opening bracket, the index of the token that closes it.
    std::optional<std::size_t> closer = {};
};

// Opening brackets wait on one stack per kind until their closer comes. In a[b(c)] the tokens are
// a [ b ( c ) ], so the [ at index 1 gets closer 6 and the ( at index 3 gets closer 5. A closer
// without an opener is kept as a token and pairs with nothing.
std::vector<PlacedToken> ReadTokens(const QString& text)
{
    ScriptTextReader reader(text);
    CScriptTokenStream& stream = reader.stream;
    std::vector<PlacedToken> tokens;
    std::vector<std::size_t> parentheses;
    std::vector<std::size_t> brackets;
    for (; !stream.GetToken().IsEnd(); stream.NextToken()) {
        const CScriptToken& token = stream.GetToken();
        std::vector<std::size_t>& open = token.IsSymbol(u'(') || token.IsSymbol(u')') ? parentheses : brackets;
        if (token.IsSymbol(u'(') || token.IsSymbol(u'[')) {
            open.push_back(tokens.size());
        } else if ((token.IsSymbol(u')') || token.IsSymbol(u']')) && !open.empty()) {
            tokens[open.back()].closer = tokens.size();
            open.pop_back();
        }
        tokens.push_back({token, stream.GetTokenStart().expandedOffset});
    }
    // The end token closes the list, so the token after any closing bracket can be looked up
    // without a range check.
    tokens.push_back({stream.GetToken(), static_cast<int>(text.size())});
    return tokens;
}

QString CanonicalSpelling(const QString& word)
{
    if (GetScriptPropertyIndex(word) >= 0)
        return word.toLower();
    if (word == u"Function" || word == u"function" || word == u"Null" || word == u"null" || word == u"e")
        return word;
    for (const auto isListed :
         {IsBuiltinClassName, IsScriptCommandWord, IsScriptOperatorOrFutureWord, IsScriptKeyword}) {
        // A spelling of another length is refused: the caller overwrites words in place and relies
        // on the offsets of later tokens staying true.
        if (QString spelling = word;
            isListed(word, false, &spelling) && spelling.size() == word.size() && spelling != word)
            return spelling;
    }
    return word;
}

// What replaces the single character at each offset.
using Replacements = std::map<int, QString>;

// Handles two old forms. a.(b) becomes a[b], the dot going away; (a + b).c, where the bracket
// begins an operand, becomes eval(a + b).c. Nothing is edited here, the marks only say what goes
// in at which offset of the original text.
void MarkBracket(const std::vector<PlacedToken>& tokens, std::size_t index, Replacements& marks)
{
    const PlacedToken& opener = tokens[index];
    const PlacedToken* previous = index > 0 ? &tokens[index - 1] : nullptr;
    const auto replacePair = [&](const char* open, const char* close) {
        marks[opener.offset] = open;
        if (opener.closer)
            marks[tokens[*opener.closer].offset] = close;
    };
    if (previous && previous->token.IsSymbol(u'.')) {
        marks[previous->offset] = QString();
        replacePair("[", "]");
        return;
    }
    // After a word or a closing bracket the bracket is a call or an index, as in f(x).y, and must
    // not turn into eval.
    const bool beginsOperand =
        !previous || previous->token.kind == TokenInvalid ||
        (previous->token.kind == TokenOperator && !previous->token.IsSymbol(u')') && !previous->token.IsSymbol(u']'));
    if (!beginsOperand || !opener.closer)
        return;
    if (const CScriptToken& next = tokens[*opener.closer + 1].token; next.IsSymbol(u'.') || next.IsSymbol(u'['))
        replacePair("eval(", ")");
}

} // namespace

QString ConvertOldOperators(const QString& text, ChangeReport* report)
{
    // A text without any of these goes back as it is, and the report is not touched.
    if (!text.contains(u'&') && !text.contains(kOldNearTarget) && !text.contains(u"NearTarget"))
        return text;
    QString result;
    result.reserve(text.size() + 16);
    OldTextState state = OldTextState::Code;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar current = text[at];
        const QChar next = at + 1 < text.size() ? text[at + 1] : QChar();
        const auto copyPair = [&] {
            result += current;
            result += next;
            ++at;
        };
        switch (state) {
        case OldTextState::BlockComment:
            if (current == u'*' && next == u'/') {
                copyPair();
                state = OldTextState::Code;
                continue;
            }
            break;
        case OldTextState::LineComment:
            if (current == u'\r' || current == u'\n')
                state = OldTextState::Code;
            break;
        case OldTextState::SingleQuoted:
        case OldTextState::DoubleQuoted: {
            const QChar quote = state == OldTextState::SingleQuoted ? u'\'' : u'"';
            if (current == quote && next == quote) {
                // Taking both quotes keeps the state: 'it''s' stays one string instead of ending
                // at the second quote.
                copyPair();
                continue;
            }
            if (current == quote)
                state = OldTextState::Code;
            break;
        }
        case OldTextState::Code:
            // A comment begins only in code: "//" in a quoted address is part of the string.
            if (current == u'/' && (next == u'*' || next == u'/')) {
                state = next == u'*' ? OldTextState::BlockComment : OldTextState::LineComment;
                copyPair();
                continue;
            }
            if (current == u'\'' || current == u'"') {
                state = current == u'"' ? OldTextState::DoubleQuoted : OldTextState::SingleQuoted;
            } else if (current == u'&' && next == u'&') {
                // A logical and passes whole, or it would come out as two adds.
                copyPair();
                continue;
            } else if (current == u'&') {
                // The spaces keep the word apart from its neighbours: a&b becomes a add b, not
                // aaddb.
                result += u" add ";
                continue;
            } else if ((current == u'n' || current == u'N') && (next == u'e' || next == u'E') &&
                       IsOldNearTarget(text, at)) {
                result += u"isNearTarget";
                // The loop adds the last step itself: the name has 10 characters, so at moves by 9
                // here.
                at += kOldNearTarget.size() - 1;
                continue;
            }
            break;
        }
        result += current;
    }
    RecordScriptChange(text, result, report);
    return result;
}

QString ConvertOldExpressionSyntax(const QString& text, ChangeReport* report)
{
    const std::vector<PlacedToken> tokens = ReadTokens(text);
    QString result = text;
    Replacements marks;
    for (std::size_t index = 0; index < tokens.size(); ++index) {
        const CScriptToken& token = tokens[index].token;
        if (token.IsSymbol(u'(') || token.IsSymbol(u'['))
            MarkBracket(tokens, index, marks);
        else if (token.kind == TokenWord)
            result.replace(tokens[index].offset, token.GetText().size(), CanonicalSpelling(token.GetText()));
    }
    // The words were replaced at equal length, so the offsets still fit the result. Brackets may
    // grow or vanish, so they are replaced from the back, where a change moves nothing that is
    // still to come.
    for (auto mark = marks.rbegin(); mark != marks.rend(); ++mark)
        result.replace(mark->first, 1, mark->second);
    RecordScriptChange(text, result, report);
    return result;
}

// Each difference is widened to the visible part of its line; the walk goes on after that line.
void RecordScriptChange(const QString& before, const QString& after, ChangeReport* report)
{
    if (!report)
        return;
    ChangeReport::Changes& changes = report->changedScripts;
    const auto record = [&changes](QStringView oldPiece, QStringView newPiece) {
        // Where one text only runs on, the line before the extra text is the same in both and tells nothing.
        const std::pair change(oldPiece.toString(), newPiece.toString());
        if (change.first != change.second && std::ranges::find(changes, change) == changes.end())
            changes.push_back(change);
    };
    const auto isVisible = [](QChar character) { return character.unicode() > u' '; };
    const auto isLineBreak = [](QChar character) { return character == u'\r' || character == u'\n'; };
    for (qsizetype i = 0, j = 0;;) {
        const QStringView a = QStringView(before).sliced(std::min(i, before.size()));
        const QStringView b = QStringView(after).sliced(std::min(j, after.size()));
        const qsizetype common = std::min(a.size(), b.size());
        qsizetype d = 0;
        while (d < common && a[d] == b[d])
            ++d;
        if (d == common) {
            if (a.size() == b.size())
                return;
            // One text goes on where the other has ended.
            if (common == 0) {
                record(a.trimmed(), b.trimmed());
                return;
            }
            // Stepping back to the last shared character gives a position that exists in both
            // texts. From stop to stop() d becomes 3 and the recorded pair is stop and stop().
            d = common - 1;
        }
        qsizetype s = d;
        for (qsizetype k = d; k >= 0 && !isLineBreak(a[k]); --k) {
            if (isVisible(a[k]))
                s = k;
        }
        const auto lineEnd = [&](QStringView text) {
            qsizetype end = d;
            for (qsizetype k = d; k < text.size() && !isLineBreak(text[k]); ++k) {
                if (isVisible(text[k]))
                    end = k;
            }
            return end;
        };
        const qsizetype endA = lineEnd(a);
        const qsizetype endB = lineEnd(b);
        record(a.sliced(s, endA - s + 1), b.sliced(s, endB - s + 1));
        // Each text moves past its own line end, as the two lines may differ in length. At least
        // one character is passed each time, so the walk ends.
        i += endA + 1;
        j += endB + 1;
    }
}

} // namespace zanvo
