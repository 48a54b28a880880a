#pragma once

#include <QString>

#include <span>

namespace zanvo {

// The words that the script language keeps for itself.

// Unless `exact`, case is ignored and `spelling` receives the list's spelling of a word whose case matters.
// Command and operator words ignore case always.
bool IsScriptKeyword(QStringView word, bool exact = true, QString* spelling = nullptr);
bool IsScriptCommandWord(QStringView word, bool exact = true, QString* spelling = nullptr);
bool IsScriptOperatorOrFutureWord(QStringView word, bool exact = true, QString* spelling = nullptr);
bool IsBuiltinClassName(QStringView word, bool exact = true, QString* spelling = nullptr);
bool IsBuiltinName(QStringView word, bool exact = true, QString* spelling = nullptr);
bool IsMoviePropertyName(QStringView word);
// add, and, eq and the other words that stand for operators, in any case.
bool IsScriptOperatorWord(QStringView word);

// A word that cannot name an object.
bool IsScriptReservedWord(QStringView word);
// An operator word in any case, or a word kept for later versions of the language as it is spelt.
bool IsScriptOperatorOrReservedFutureWord(QStringView word);

} // namespace zanvo
