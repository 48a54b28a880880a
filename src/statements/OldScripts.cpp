#include "statements/OldScripts.h"

#include "model/movie/ChangeReport.h"
#include "platform/names/ClipProperties.h"
#include "platform/names/ReservedWords.h"
#include "script/lexer/TextScanners.h"

#include <map>

namespace zanvo {

namespace {

constexpr QStringView kOldNearTarget = u"nearTarget";

// The length of the string or comment that the text begins with; 0 when it begins with neither.
qsizetype LengthOfStringOrComment(QStringView text)
{
    qsizetype end = 0;
    if (text.startsWith(u"/*")) {
        end = text.indexOf(u"*/", 2);
        return end < 0 ? text.size() : end + 2;
    }
    if (text.startsWith(u"//")) {
        while (end < text.size() && text[end] != u'\r' && text[end] != u'\n')
            ++end;
    } else if (text.front() == u'"' || text.front() == u'\'') {
        for (end = 1; end < text.size() && text[end] != text.front(); ++end)
            end += text[end] == u'\\' ? 1 : 0;
        ++end;
    }
    return std::min(end, text.size());
}

struct PlacedToken {
    CScriptToken token;
    int offset = 0;
    // For an opening bracket, the index of the token that closes it.
    std::optional<std::size_t> closer = {};
};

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
        if (QString spelling = word;
            isListed(word, false, &spelling) && spelling.size() == word.size() && spelling != word)
            return spelling;
    }
    return word;
}

// What replaces the single character at each offset.
using Replacements = std::map<int, QString>;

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
    const bool beginsOperand = !previous || (previous->token.kind == TokenOperator && !previous->token.IsSymbol(u')') &&
                                             !previous->token.IsSymbol(u']'));
    if (!beginsOperand || !opener.closer)
        return;
    if (const CScriptToken& next = tokens[*opener.closer + 1].token; next.IsSymbol(u'.') || next.IsSymbol(u'['))
        replacePair("eval(", ")");
}

} // namespace

QString ConvertOldOperators(const QString& text, ChangeReport* report)
{
    if (!text.contains(u'&') && !text.contains(kOldNearTarget) && !text.contains(u"NearTarget"))
        return text;
    QString result;
    for (QStringView rest = text; !rest.isEmpty();) {
        qsizetype length = LengthOfStringOrComment(rest);
        if (length == 0 && rest.front().isLetter()) {
            while (length < rest.size() && (rest[length].isLetterOrNumber() || rest[length] == u'_'))
                ++length;
        }
        length = std::max<qsizetype>(length, rest.startsWith(u"&&") ? 2 : 1);
        const QStringView piece = rest.first(length);
        rest = rest.sliced(length);
        if (piece == u"&")
            result += u" add ";
        else if (!rest.isEmpty() && piece.compare(kOldNearTarget, Qt::CaseInsensitive) == 0)
            result += u"isNearTarget";
        else
            result += piece;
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
    for (auto mark = marks.rbegin(); mark != marks.rend(); ++mark)
        result.replace(mark->first, 1, mark->second);
    RecordScriptChange(text, result, report);
    return result;
}

// No conversion adds or removes a line break, so the lines pair up.
void RecordScriptChange(const QString& before, const QString& after, ChangeReport* report)
{
    if (!report || before == after)
        return;
    const auto linesOf = [](QString text) { return text.replace(u'\r', u'\n').split(u'\n'); };
    const QStringList oldLines = linesOf(before);
    const QStringList newLines = linesOf(after);
    ChangeReport::Changes& changes = report->changedScripts;
    for (qsizetype line = 0; line < std::max(oldLines.size(), newLines.size()); ++line) {
        const std::pair change(oldLines.value(line).trimmed(), newLines.value(line).trimmed());
        if (change.first != change.second && std::ranges::find(changes, change) == changes.end())
            changes.push_back(change);
    }
}

} // namespace zanvo
