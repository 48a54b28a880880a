/*
 * Supplies the script class Date on top of Qt's calendar. A date is a single number of
 * milliseconds in a CMoment, which the script object carries as native data. Getters split it into
 * DateFields, in local time or UTC; setters split it, replace some fields and join them again with
 * TimeOf. Not a number stands for an invalid date and passes through the arithmetic up to the
 * result.
 */
#include "platform/Clock.h"
#include "player/control/language/ControlDialect.h"
#include "player/control/language/Natives.h"

#include <QDateTime>
#include <QLocale>

#include <cmath>

namespace zanvo {
namespace {

// 100 million days of 86,400,000 milliseconds, to either side of 1970.
constexpr double kMaxTime = 8.64e15;
// Wider than the years that kMaxTime can reach, about 274,000 to either side of 1970, yet small
// enough for the conversions to int in TimeOf.
constexpr double kMaxYear = 300'000;
constexpr int kCenturyBase = 1900;

// The order is that of the script arguments and of the rows in Methods, and the setters rely on it
// to step from a field to the smaller ones.
enum DateField { kYear, kMonth, kDay, kHours, kMinutes, kSeconds, kMilliseconds, kFieldCount };
using DateFields = std::array<double, kFieldCount>;

double Limited(double time)
{
    // The comparison is false for not a number, which therefore stays what it is.
    return std::abs(time) <= kMaxTime ? std::trunc(time) : kNotANumber;
}

// Milliseconds since 1970; not a number for an invalid date.
class CMoment : public CNativeData {
public:
    explicit CMoment(double sinceEpoch) : time(Limited(sinceEpoch)) {}

    bool IsValid() const { return !std::isnan(time); }
    // The 0 avoids casting not a number to an integer, which C++ leaves undefined.
    QDateTime In(Qt::TimeSpec zone) const { return QDateTime::fromMSecsSinceEpoch(IsValid() ? qint64(time) : 0, zone); }

    DateFields Fields(Qt::TimeSpec zone) const
    {
        // The calendar's year -1 becomes 0 and -2 becomes -1, which TimeOf reverses. Months count
        // from 0 here but from 1 in Qt.
        const QDate day = In(zone).date();
        const QTime clock = In(zone).time();
        // Scripts have a year 0, which the calendar has not.
        return {double(day.year() + (day.year() < 0)),
                day.month() - 1.0,
                double(day.day()),
                double(clock.hour()),
                double(clock.minute()),
                double(clock.second()),
                double(clock.msec())};
    }

    double GetNumber(const ScriptEngine&) const override { return time; }

    QByteArray GetTextForm(ScriptEngine&) const override
    {
        if (!IsValid())
            return "Invalid Date";
        const QDateTime local = In(Qt::LocalTime);
        // An offset of -330 minutes gives -5 * 100 - 30 = -530, printed as GMT-0530. Division and
        // remainder both carry the sign.
        const int minutes = local.offsetFromUtc() / 60;
        return (QLocale::c().toString(local, u"ddd MMM d HH:mm:ss") +
                QString::asprintf(" GMT%+05d %d", minutes / 60 * 100 + minutes % 60, local.date().year()))
            .toLatin1();
    }

    double time;
};

// A field beyond its range carries into the next.
double TimeOf(DateFields fields, Qt::TimeSpec zone)
{
    for (double& field : fields)
        field = std::trunc(field);
    // Month 14 of 2020 carries one year and leaves month 2, March 2021. Month -1 carries -1 and
    // leaves 11, December of the year before, which is why this is floor and not a truncation.
    const double carried = std::floor(fields[kMonth] / 12);
    const double year = fields[kYear] + carried;
    // Written as negations so that not a number is turned away too, before the casts to int.
    if (!(std::abs(year) <= kMaxYear) || !(std::abs(carried) <= kMaxYear))
        return kNotANumber;
    // QDate gets only the first of the month, since it would refuse a 31 February. Adding 31 - 1
    // days to 1 February 2021 gives 3 March.
    const QDate first(int(year) - (year <= 0), int(fields[kMonth] - carried * 12) + 1, 1);
    const double days = double(QDate(1970, 1, 1).daysTo(first)) + fields[kDay] - 1;
    const double clock =
        Limited((((days * 24 + fields[kHours]) * 60 + fields[kMinutes]) * 60 + fields[kSeconds]) * 1000 +
                fields[kMilliseconds]);
    if (zone == Qt::UTC || std::isnan(clock))
        return clock;
    // The offset depends on the moment in UTC, but only the local clock time is known. The inner
    // call guesses by reading the clock as UTC; the outer one asks again at the corrected time,
    // which matters near a change of summer time.
    const auto offsetAt = [](double time) { return CMoment(time).In(Qt::LocalTime).offsetFromUtc() * 1000.0; };
    return Limited(clock - offsetAt(clock - offsetAt(clock)));
}

double FullYear(double year)
{
    return year >= 0 && year < 100 ? year + kCenturyBase : year;
}

double TimeOfArguments(const ScriptCall& call, Qt::TimeSpec zone)
{
    // A missing argument counts as 0, but a missing day as 1.
    DateFields fields;
    for (int field = 0; field < kFieldCount; ++field)
        fields[field] = NumberArgument(call, field, field == kDay);
    fields[kYear] = FullYear(fields[kYear]);
    return TimeOf(fields, zone);
}

ScriptValue Construct(ScriptCall& call)
{
    // Without new the arguments are ignored and the text of the present moment is returned. With
    // new, one argument is a time in milliseconds, and two or more are local fields: new Date(98,
    // 0) is 1 January 1998.
    const auto now = double(CurrentDateTime().toMSecsSinceEpoch());
    if (!call.isConstructor)
        return ScriptValue::String(CMoment(now).GetTextForm(call.engine));
    const double time = call.Count() > 1 ? TimeOfArguments(call, Qt::LocalTime) : NumberArgument(call, 0, now);
    call.self->SetNativeData(std::make_unique<CMoment>(time));
    return call.self->Reference();
}

CMoment& This(const ScriptCall& call)
{
    // There is no test here, so self must carry a CMoment, which is what isInstance in
    // AddDateClass asks.
    return *call.self->GetNativeData<CMoment>();
}

NativeFunction Reading(std::function<double(const CMoment&)> read)
{
    return [=](ScriptCall& call) { return ScriptValue::Number(This(call).IsValid() ? read(This(call)) : kNotANumber); };
}

NativeFunction FieldGetter(DateField field, Qt::TimeSpec zone)
{
    return Reading([=](const CMoment& moment) { return moment.Fields(zone)[field]; });
}

NativeFunction WeekdayGetter(Qt::TimeSpec zone)
{
    // Qt counts Monday as 1 to Sunday as 7; the remainder makes Sunday 0.
    return Reading([=](const CMoment& moment) { return moment.In(zone).date().dayOfWeek() % 7; });
}

// Further arguments set the smaller fields of the day, or of the time of day.
NativeFunction FieldSetter(DateField first, Qt::TimeSpec zone, bool takesShortYear = false)
{
    return [=](ScriptCall& call) {
        DateFields fields = This(call).Fields(zone);
        // setMonth(1, 15) stops at the day, while setHours(8, 30) may go on to the milliseconds.
        // Without its first argument a setter makes the date invalid; later ones that are missing
        // keep their fields.
        for (int field = first; field <= (first <= kDay ? kDay : kMilliseconds); ++field)
            fields[field] = NumberArgument(call, field - first, field == first ? kNotANumber : fields[field]);
        if (takesShortYear)
            fields[kYear] = FullYear(fields[kYear]);
        return ScriptValue::Number(This(call).time = TimeOf(fields, zone));
    };
}

ScriptValue SetTime(ScriptCall& call)
{
    return ScriptValue::Number(This(call).time = Limited(NumberArgument(call, 0, kNotANumber)));
}

MethodTable Methods()
{
    constexpr const char* kNames[kFieldCount][4] = {
        {"getFullYear", "getUTCFullYear", "setFullYear", "setUTCFullYear"},
        {"getMonth", "getUTCMonth", "setMonth", "setUTCMonth"},
        {"getDate", "getUTCDate", "setDate", "setUTCDate"},
        {"getHours", "getUTCHours", "setHours", "setUTCHours"},
        {"getMinutes", "getUTCMinutes", "setMinutes", "setUTCMinutes"},
        {"getSeconds", "getUTCSeconds", "setSeconds", "setUTCSeconds"},
        {"getMilliseconds", "getUTCMilliseconds", "setMilliseconds", "setUTCMilliseconds"},
    };
    const NativeFunction getTime = Reading([](const CMoment& moment) { return moment.time; });
    MethodTable methods = {
        {"getTime", getTime},
        {"valueOf", getTime},
        {"setTime", SetTime},
        {"getDay", WeekdayGetter(Qt::LocalTime)},
        {"getUTCDay", WeekdayGetter(Qt::UTC)},
        {"getYear", Reading([](const CMoment& moment) { return moment.Fields(Qt::LocalTime)[kYear] - kCenturyBase; })},
        {"setYear", FieldSetter(kYear, Qt::LocalTime, true)},
        {"getTimezoneOffset",
         Reading([](const CMoment& moment) { return moment.In(Qt::LocalTime).offsetFromUtc() / -60; })},
    };
    for (int field = 0; field < kFieldCount; ++field) {
        // Columns 0 and 1 hold the getters and 2 and 3 the setters, local before UTC.
        for (const int isUtc : {0, 1}) {
            const Qt::TimeSpec zone = isUtc ? Qt::UTC : Qt::LocalTime;
            methods.push_back({kNames[field][isUtc], FieldGetter(DateField(field), zone)});
            methods.push_back({kNames[field][2 + isUtc], FieldSetter(DateField(field), zone)});
        }
    }
    return methods;
}

} // namespace

void AddDateClass(ScriptDialect& dialect)
{
    dialect.SetClass({
        .name = "Date",
        .constructor = Construct,
        .staticMethods = {{"UTC",
                           [](ScriptCall& call) { return ScriptValue::Number(TimeOfArguments(call, Qt::UTC)); }}},
        .methods = Methods(),
        .isInstance = [](const SObjectInstance& object) { return object.GetNativeData<CMoment>() != nullptr; },
        .wrongObjectWarning = u"'%s' being called on a non-date object - invalid call",
    });
}

} // namespace zanvo
