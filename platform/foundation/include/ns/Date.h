#pragma once
// A point in time, as NSDate: seconds since 2001-01-01 00:00:00 UTC.
// Formatters and calendars are in DateFormatter.h and Calendar.h.

namespace ns {

class Date {
public:
    static constexpr double kReferenceTo1970 = 978307200.0;

    constexpr Date() = default;
    constexpr explicit Date(double sinceReferenceDate) : t_(sinceReferenceDate) {}

    // The current time of ns::Clock (virtual in tests).
    static Date now();
    static constexpr Date dateWithTimeIntervalSince1970(double s) { return Date(s - kReferenceTo1970); }
    static Date dateWithTimeIntervalSinceNow(double s) { return Date(now().t_ + s); }
    static constexpr Date distantFuture() { return Date(63113904000.0); }
    static constexpr Date distantPast() { return Date(-63114076800.0); }

    constexpr double timeIntervalSinceReferenceDate() const { return t_; }
    constexpr double timeIntervalSince1970() const { return t_ + kReferenceTo1970; }
    double timeIntervalSinceNow() const { return t_ - now().t_; }
    constexpr double timeIntervalSinceDate(Date o) const { return t_ - o.t_; }
    constexpr Date dateByAddingTimeInterval(double s) const { return Date(t_ + s); }

    constexpr bool operator==(const Date&) const = default;
    constexpr auto operator<=>(const Date&) const = default;

private:
    double t_ = 0;
};

}  // namespace ns
