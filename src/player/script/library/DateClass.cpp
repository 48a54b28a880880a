/*
 * Implements the script's date object on top of the C library's calendar functions. CDateData
 * holds whole seconds since 1970, the milliseconds apart from them, and the time zone found at
 * construction. Getters break the seconds into std::tm fields, in local time or UTC, and pick one.
 * Setters do the same, alter the fields and pass them to ToSeconds, which settles fields out of
 * range and marks moments that cannot be stored. DateMethods builds most of its table from the
 * Getter, Setter and Changer factories.
 */
#include "platform/Clock.h"
#include "player/script/ScriptEngine.h"
#include "player/script/library/Library.h"

#include <QLocale>

#include <ctime>

namespace zanvo {
namespace {

constexpr char kClassName[] = "Date";
constexpr int kBaseYear = 1900;
constexpr int kMillisecondsPerSecond = 1000;
// Any negative time counts as bad: Fields then returns zeros and GetTextForm prints BAD DATE.
constexpr int32_t kBadTime = -1;

enum class Zone { Local, Utc };
using Field = int std::tm::*;

// A year counted from kBaseYear, kept far enough from the limits of an int for the calendar's arithmetic.
int YearsSinceBase(int fullYear)
{
    // Without the lower limit, subtracting 1900 from a year near the smallest int would overflow.
    return std::max(fullYear, std::numeric_limits<int>::min() + kBaseYear) - kBaseYear;
}

// Both library calls normalise their fields, so 32 October becomes 1 November; they do so on the
// copy taken by value. The range is checked before narrowing, because a 64-bit time_t can lie
// outside int32_t.
int32_t ToSeconds(std::tm fields, Zone zone)
{
    // Asks mktime to work out whether daylight time applies. A flag left from the old date could
    // shift the hour when a setter moves the date across a change of clocks.
    fields.tm_isdst = -1;
    const std::time_t seconds = zone == Zone::Local ? std::mktime(&fields) : timegm(&fields);
    return seconds < 0 || seconds > std::numeric_limits<int32_t>::max() ? kBadTime : int32_t(seconds);
}

// A moment between 1970 and 2038, and the zone that was in force when the object was made.
class CDateData : public CNativeData {
public:
    CDateData()
    {
        const int64_t now = CurrentDateTime().toMSecsSinceEpoch();
        time = int32_t(now / kMillisecondsPerSecond);
        milliseconds = uint16_t(now % kMillisecondsPerSecond);
        // localtime_r is not required to read the time zone settings by itself, so this has to
        // come before Fields.
        tzset();
        const std::tm local = Fields(Zone::Local);
        isDaylightTime = local.tm_isdst > 0;
        // Counts minutes west of Greenwich in standard time. An offset of -14400 seconds during
        // daylight time gives 240, and the added 60 makes it 300.
        minutesWest = int(-local.tm_gmtoff / 60) + (isDaylightTime ? 60 : 0);
    }

    // The result is all zeros when the time is bad, so a setter applied to a bad date starts from
    // zeros.
    std::tm Fields(Zone zone) const
    {
        std::tm fields = {};
        const std::time_t seconds = time;
        if (time >= 0)
            (zone == Zone::Local ? localtime_r : gmtime_r)(&seconds, &fields);
        return fields;
    }

    // Takes milliseconds: 1500 becomes 1 second and 500 milliseconds. The zone members stay as
    // they were.
    void SetTime(int sinceEpoch)
    {
        time = sinceEpoch / kMillisecondsPerSecond;
        milliseconds = uint16_t(sinceEpoch % kMillisecondsPerSecond);
    }

    QByteArray GetTextForm(ScriptEngine&) const override
    {
        if (time < 0)
            return "BAD DATE";
        const std::tm local = Fields(Zone::Local);
        const QDate date(local.tm_year + kBaseYear, local.tm_mon + 1, local.tm_mday);
        // Builds the offset as hours times 100. With minutesWest 300 this is -500, or -400 in
        // daylight time, printed as -0400. The next line wraps values beyond twelve hours round to
        // the other side.
        int zone = minutesWest * -100 / 60 + (isDaylightTime ? 100 : 0);
        zone += zone > 1200 ? -2400 : zone <= -1200 ? 2400 : 0;
        // The C locale keeps day and month names in English whatever the user's settings are.
        const QString clock = QString::asprintf(" %02d:%02d:%02d GMT%+4.4d %d", local.tm_hour, local.tm_min,
                                                local.tm_sec, zone, date.year());
        return (QLocale::c().toString(date, u"ddd MMM d") + clock).toLatin1();
    }

    int32_t time = 0;
    uint16_t milliseconds = 0;
    int minutesWest = 0;
    bool isDaylightTime = false;
};

CDateData& This(const ScriptCall& call)
{
    return *call.self->GetNativeData<CDateData>();
}

// Separates an argument that was not passed, which gives whenAbsent, from one that does not parse,
// which gives 0.
int IntegerOr(const ScriptCall& call, int index, int whenAbsent)
{
    return index < call.Count() ? call.Integer(index).Or(0) : whenAbsent;
}

// Follows year, month, day, hour, minute and second. It is read apart from them because std::tm
// has no field for milliseconds.
constexpr int kMillisecondsArgument = 6;

std::tm FieldsFromArguments(const ScriptCall& call)
{
    std::tm fields = {};
    const int year = IntegerOr(call, 0, 0);
    // A year below 1900 is taken as already counted from 1900, so 99 and 1999 both mean 1999.
    fields.tm_year = year < kBaseYear ? year : year - kBaseYear;
    fields.tm_mon = IntegerOr(call, 1, 0);
    // Days count from 1, unlike the other fields; a default of 0 would mean the last day of the
    // month before.
    fields.tm_mday = IntegerOr(call, 2, 1);
    fields.tm_hour = IntegerOr(call, 3, 0);
    fields.tm_min = IntegerOr(call, 4, 0);
    fields.tm_sec = IntegerOr(call, 5, 0);
    return fields;
}

ScriptValue Construct(ScriptCall& call)
{
    if (!call.isConstructor || !call.self) {
        // Called as a plain function without arguments, it returns the current moment as text and
        // creates no object.
        if (call.Count() == 0)
            return ScriptValue::String(CDateData().GetTextForm(call.engine));
        call.Warn(u"'%s' is a constructor function, or a function with zero args - invalid call");
        return {};
    }
    call.engine.InstallMethods(*call.self, kClassName);
    // The new data already holds the current moment, which stays if none of the branches below
    // applies. A single number is read as milliseconds since 1970, not as a year: 2000 means two
    // seconds after the start.
    CDateData& date = call.self->SetNativeData(std::make_unique<CDateData>());
    const SObjectInstance* other = call.Object(0);
    if (call.Count() > 1) {
        date.time = ToSeconds(FieldsFromArguments(call), Zone::Local);
        date.milliseconds = uint16_t(IntegerOr(call, kMillisecondsArgument, 0));
    } else if (other && other->GetNativeData<CDateData>()) {
        // Copies the zone members along with the time.
        date = *other->GetNativeData<CDateData>();
    } else if (const Parsed<int> sinceEpoch = call.Integer(0); sinceEpoch.ok) {
        date.SetTime(sinceEpoch.value);
    }
    return call.self->Reference();
}

ScriptValue MillisecondsOfUtcDate(ScriptCall& call)
{
    if (call.isConstructor) {
        call.Warn(u"'%s' is not a constructor function - invalid call");
        return {};
    }
    // Kept as a double because the seconds times 1000 can exceed 32 bits.
    const double seconds = ToSeconds(FieldsFromArguments(call), Zone::Utc);
    return ScriptValue::Number(seconds * kMillisecondsPerSecond + IntegerOr(call, kMillisecondsArgument, 0));
}

// The offset turns tm_year into a full year. Months are passed on as std::tm counts them, from 0.
NativeFunction Getter(Zone zone, Field field, int offset = 0)
{
    return [=](ScriptCall& call) { return ScriptValue::Number(This(call).Fields(zone).*field + offset); };
}

// Reads and writes in the same zone; mixing them would move the date by the zone's offset. Excess
// carries over: setting the minutes to 75 at 10:20 gives 11:15. The milliseconds are not touched.
template <class Change>
NativeFunction Changer(Zone zone, Change change)
{
    return [=](ScriptCall& call) {
        std::tm fields = This(call).Fields(zone);
        change(call, fields);
        This(call).time = ToSeconds(fields, zone);
        return NoResult();
    };
}

NativeFunction Setter(Zone zone, Field field)
{
    return Changer(zone, [=](const ScriptCall& call, std::tm& fields) { fields.*field = IntegerOr(call, 0, 0); });
}

// Month and day are optional and keep their current values when absent.
void ChangeFullYear(const ScriptCall& call, std::tm& fields)
{
    fields.tm_year = YearsSinceBase(IntegerOr(call, 0, fields.tm_year + kBaseYear));
    fields.tm_mon = IntegerOr(call, 1, fields.tm_mon);
    fields.tm_mday = IntegerOr(call, 2, fields.tm_mday);
}

void ChangeYear(const ScriptCall& call, std::tm& fields)
{
    // The default is a full year, so a call without arguments in 2000 yields 2000 and then 100
    // again. Given years from 0 to 99 mean 1900 to 1999.
    const int year = IntegerOr(call, 0, fields.tm_year + kBaseYear);
    fields.tm_year = year >= 0 && year <= 99 ? year : YearsSinceBase(year);
}

// Serves the local and the UTC method alike, since a zone's offset is whole seconds.
ScriptValue GetMilliseconds(ScriptCall& call)
{
    return ScriptValue::Number(This(call).milliseconds);
}

ScriptValue SetMilliseconds(ScriptCall& call)
{
    This(call).milliseconds = uint16_t(IntegerOr(call, 0, 0));
    return NoResult();
}

ScriptValue GetTime(ScriptCall& call)
{
    // The conversion to double comes first, as the product would overflow 32 bits.
    return ScriptValue::Number(double(This(call).time) * kMillisecondsPerSecond + This(call).milliseconds);
}

ScriptValue SetTime(ScriptCall& call)
{
    This(call).SetTime(IntegerOr(call, 0, 0));
    return NoResult();
}

MethodTable DateMethods()
{
    using enum Zone;
    using std::tm;
    return {
        {"getDate", Getter(Local, &tm::tm_mday)},
        {"getDay", Getter(Local, &tm::tm_wday)},
        {"getFullYear", Getter(Local, &tm::tm_year, kBaseYear)},
        {"getHours", Getter(Local, &tm::tm_hour)},
        {"getMilliseconds", GetMilliseconds},
        {"getMinutes", Getter(Local, &tm::tm_min)},
        {"getMonth", Getter(Local, &tm::tm_mon)},
        {"getSeconds", Getter(Local, &tm::tm_sec)},
        {"getTime", GetTime},
        {"getTimezoneOffset", [](ScriptCall& call) { return ScriptValue::Number(This(call).minutesWest); }},
        {"getUTCDate", Getter(Utc, &tm::tm_mday)},
        {"getUTCDay", Getter(Utc, &tm::tm_wday)},
        {"getUTCFullYear", Getter(Utc, &tm::tm_year, kBaseYear)},
        {"getUTCHours", Getter(Utc, &tm::tm_hour)},
        {"getUTCMilliseconds", GetMilliseconds},
        {"getUTCMonth", Getter(Utc, &tm::tm_mon)},
        {"getUTCSeconds", Getter(Utc, &tm::tm_sec)},
        {"getYear", {}},
        {"setDate", Setter(Local, &tm::tm_mday)},
        {"setFullYear", Changer(Local, ChangeFullYear)},
        {"setHours", Setter(Local, &tm::tm_hour)},
        {"setMilliseconds", SetMilliseconds},
        {"setMinutes", Setter(Local, &tm::tm_min)},
        {"setMonths", Setter(Local, &tm::tm_mon)},
        {"setSeconds", Setter(Local, &tm::tm_sec)},
        {"setTime", SetTime},
        {"setUTCDate", Setter(Utc, &tm::tm_mday)},
        {"setUTCDay", Setter(Utc, &tm::tm_mday)},
        {"setUTCFullYear", Changer(Utc, ChangeFullYear)},
        {"setUTCHours", Setter(Utc, &tm::tm_hour)},
        {"setUTCMilliseconds", SetMilliseconds},
        {"setUTCMonth", Setter(Utc, &tm::tm_mon)},
        {"setUTCSeconds", Setter(Utc, &tm::tm_sec)},
        {"setYear", Changer(Local, ChangeYear)},
        {"toString", [](ScriptCall& call) { return ScriptValue::String(This(call).GetTextForm(call.engine)); }},
    };
}

} // namespace

NativeClass DateClass()
{
    return {
        .name = kClassName,
        .constructor = Construct,
        .staticMethods = {{"UTC", MillisecondsOfUtcDate}},
        .methods = DateMethods(),
        .isInstance = [](const SObjectInstance& object) { return object.GetNativeData<CDateData>() != nullptr; },
        .constructorWarning = u"context.mstrMethod '%s' being called as a constructor - ignored",
        .wrongObjectWarning = u"context.mstrMethod '%s' being called on a non-date object - invalid call",
        .refusal = NoResult(),
    };
}

} // namespace zanvo
