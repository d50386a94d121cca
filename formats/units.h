// Numbers with a unit: twips, pixels of the screen, the map and the overview, days, minutes and
// times of day. A value of one unit does not turn into another by itself; the conversions are
// the functions at the end of this file.
#pragma once

#include <QtGlobal>

#include <cmath>
#include <compare>
#include <concepts>

namespace formats {

// A number of Unit held as Rep. Values of one unit add, subtract and compare with each other
// whatever they are held in, and scale by a plain number; the result is held as C++ would hold
// the plain numbers' result, so a formula gives the same figure as it did on plain numbers.
template <typename Unit, typename Rep> class Quantity {
  public:
    using Representation = Rep;

    constexpr Quantity() = default;
    constexpr explicit Quantity(Rep value) : value_(value) {}
    // A whole number widens to a real one of the same unit without loss.
    template <typename From>
    requires(std::floating_point<Rep>&& std::integral<From>) constexpr Quantity(
        Quantity<Unit, From> other)
        : value_(Rep(other.value()))
    {
    }

    constexpr Rep value() const { return value_; }

    template <typename R> constexpr Quantity& operator+=(Quantity<Unit, R> other)
    {
        value_ = Rep(value_ + other.value());
        return *this;
    }
    template <typename R> constexpr Quantity& operator-=(Quantity<Unit, R> other)
    {
        value_ = Rep(value_ - other.value());
        return *this;
    }

  private:
    Rep value_{};
};

template <typename U, typename A, typename B>
constexpr auto operator+(Quantity<U, A> a, Quantity<U, B> b)
{
    return Quantity<U, decltype(a.value() + b.value())>(a.value() + b.value());
}
template <typename U, typename A, typename B>
constexpr auto operator-(Quantity<U, A> a, Quantity<U, B> b)
{
    return Quantity<U, decltype(a.value() - b.value())>(a.value() - b.value());
}
template <typename U, typename R> constexpr auto operator-(Quantity<U, R> a)
{
    return Quantity<U, decltype(-a.value())>(-a.value());
}
template <typename U, typename R, typename K>
requires std::is_arithmetic_v<K>
constexpr auto operator*(Quantity<U, R> a, K k)
{
    return Quantity<U, decltype(a.value() * k)>(a.value() * k);
}
template <typename U, typename R, typename K>
requires std::is_arithmetic_v<K>
constexpr auto operator*(K k, Quantity<U, R> a)
{
    return Quantity<U, decltype(k * a.value())>(k * a.value());
}
template <typename U, typename R, typename K>
requires std::is_arithmetic_v<K>
constexpr auto operator/(Quantity<U, R> a, K k)
{
    return Quantity<U, decltype(a.value() / k)>(a.value() / k);
}
template <typename U, typename A, typename B>
constexpr bool operator==(Quantity<U, A> a, Quantity<U, B> b)
{
    return a.value() == b.value();
}
template <typename U, typename A, typename B>
constexpr auto operator<=>(Quantity<U, A> a, Quantity<U, B> b)
{
    return a.value() <=> b.value();
}

// Rounds to the nearest whole number, halves to even, held in 16 bits as the state keeps it.
template <typename U, typename R> Quantity<U, qint16> roundToInt16(Quantity<U, R> a)
{
    return Quantity<U, qint16>(qint16(std::nearbyint(a.value())));
}
// The same rounding of a plain number.
inline qint16 roundToInt16(double value)
{
    return qint16(std::nearbyint(value));
}

// Places and sizes of windows and controls and the points of mouse events, measured from the
// top-left corner of the window or control they belong to: 1/1440 inch.
struct TwipsUnit;
// Pixels of the railway map's bitmap, which the map surface shows at one pixel each.
struct MapPixelUnit;
// Pixels of the overview map, the railway map at one tenth of its scale.
struct OverviewPixelUnit;
// Whole days since the clock's start day: 0.25 is 06:00 of the first.
struct DayUnit;
// Minutes of a day since midnight.
struct MinuteUnit;

using Twips = Quantity<TwipsUnit, double>;
using Twips16 = Quantity<TwipsUnit, qint16>;
using MapPixels = Quantity<MapPixelUnit, double>;
using MapPixels16 = Quantity<MapPixelUnit, qint16>;
using OverviewPixels = Quantity<OverviewPixelUnit, double>;
using Days = Quantity<DayUnit, double>;
using Minutes = Quantity<MinuteUnit, int>;

// How many twips one pixel of the screen spans along one axis (15 on the usual display).
struct TwipsPerPixel {
    int value = 15;
};

// Twips of a surface that shows its bitmap one pixel to a screen pixel, as that bitmap's
// pixels: the map surface in map pixels, the overview in overview pixels.
template <typename PixelUnit>
constexpr Quantity<PixelUnit, double> toPixels(Twips twips, TwipsPerPixel perPixel)
{
    return Quantity<PixelUnit, double>(twips.value() / perPixel.value);
}
template <typename PixelUnit, typename R>
constexpr Twips toTwips(Quantity<PixelUnit, R> pixels, TwipsPerPixel perPixel)
{
    return Twips(double(pixels.value()) * perPixel.value);
}

// The overview map is the railway map at one tenth of its scale; a length on the main map
// (in its pixels or twips) is ten times the same length on the overview.
constexpr double kOverviewScale = 10.0;
constexpr OverviewPixels toOverview(MapPixels map)
{
    return OverviewPixels(map.value() / kOverviewScale);
}
constexpr Twips overviewTwipsOf(Twips mapTwips)
{
    return mapTwips / kOverviewScale;
}
constexpr Twips mapTwipsOf(Twips overviewTwips)
{
    return kOverviewScale * overviewTwips;
}

// One minute as a fraction of a day.
constexpr Days kOneMinute(1.0 / 1440.0);

// A time of day as the station and flight timetables hold it: whole minutes since midnight in
// 16 bits, 0 for a row without that time; a flight that lands after midnight runs on past 1440.
// Two times of day differ by Minutes; a time of day moves on by Minutes. A real number does not
// become a time of day by itself: its rounding is written where it is made.
class MinuteOfDay {
  public:
    constexpr MinuteOfDay() = default;
    constexpr explicit MinuteOfDay(qint16 value) : value_(value) {}
    template <std::floating_point F> MinuteOfDay(F) = delete;

    constexpr qint16 value() const { return value_; }
    // 0 stands for no time in a row.
    constexpr bool isTime() const { return value_ != 0; }

    friend constexpr bool operator==(MinuteOfDay, MinuteOfDay) = default;
    friend constexpr auto operator<=>(MinuteOfDay, MinuteOfDay) = default;

  private:
    qint16 value_ = 0;
};

constexpr Minutes operator-(MinuteOfDay later, MinuteOfDay earlier)
{
    return Minutes(later.value() - earlier.value());
}
constexpr MinuteOfDay operator+(MinuteOfDay at, Minutes later)
{
    return MinuteOfDay(qint16(at.value() + later.value()));
}

} // namespace formats
