#pragma once

#include <QByteArray>

namespace zanvo {

class STimeline;

// A timeline's variables as URL-encoded pairs, such as "a=1&b=x+y".
QByteArray WriteFormData(const STimeline& timeline);
// Sets a string variable for each pair.
void ReadFormData(QByteArrayView text, STimeline& timeline);

} // namespace zanvo
