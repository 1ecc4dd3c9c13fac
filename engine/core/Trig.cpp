#include "engine/core/Trig.h"

#include <cmath>

namespace engine {

namespace {

// pi / 2 in three parts, so that x - k * pi / 2 stays exact for the arguments a game meets.
constexpr double kHalfPi1 = 1.5707963267341256e+00;
constexpr double kHalfPi2 = 6.0771005065061922e-11;
constexpr double kHalfPi3 = 2.0222662487959506e-21;
constexpr double kTwoOverPi = 6.3661977236758138e-01;
constexpr double kPi = 3.14159265358979323846;
constexpr double kHalfPi = kPi / 2;
constexpr double kQuarterPi = kPi / 4;

// Taylor series on [-pi/4, pi/4], evaluated in Horner form (terms beyond these are below 1e-16).
double SinKernel(double r) {
    const double r2 = r * r;
    double p = 1.0 / 1307674368000.0;  // 1/15!
    p = p * r2 - 1.0 / 6227020800.0;   // 1/13!
    p = p * r2 + 1.0 / 39916800.0;     // 1/11!
    p = p * r2 - 1.0 / 362880.0;       // 1/9!
    p = p * r2 + 1.0 / 5040.0;         // 1/7!
    p = p * r2 - 1.0 / 120.0;          // 1/5!
    p = p * r2 + 1.0 / 6.0;            // 1/3!
    return r - r * r2 * p;
}

double CosKernel(double r) {
    const double r2 = r * r;
    double p = 1.0 / 20922789888000.0;  // 1/16!
    p = p * r2 - 1.0 / 87178291200.0;   // 1/14!
    p = p * r2 + 1.0 / 479001600.0;     // 1/12!
    p = p * r2 - 1.0 / 3628800.0;       // 1/10!
    p = p * r2 + 1.0 / 40320.0;         // 1/8!
    p = p * r2 - 1.0 / 720.0;           // 1/6!
    p = p * r2 + 1.0 / 24.0;            // 1/4!
    p = p * r2 - 1.0 / 2.0;             // 1/2!
    return 1.0 + r2 * p;
}

// sin (quadrant 0) or cos (quadrant 1) of x, by reduction to [-pi/4, pi/4].
float SinOrCos(float radians, int shift) {
    const double x = radians;
    if (!std::isfinite(x)) return float(x - x);  // NaN for NaN and infinities
    const double k = std::nearbyint(x * kTwoOverPi);
    const double r = ((x - k * kHalfPi1) - k * kHalfPi2) - k * kHalfPi3;
    const long long q = (static_cast<long long>(std::fmod(k, 4.0)) + shift + 4) % 4;
    switch (q) {
        case 0: return float(SinKernel(r));
        case 1: return float(CosKernel(r));
        case 2: return float(-SinKernel(r));
        default: return float(-CosKernel(r));
    }
}

// atan of t in [0, 1]: one reduction about pi/4, one halving, then the series.
double AtanUnit(double t) {
    double base = 0;
    if (t > 0.41421356237309503) {  // tan(pi / 8)
        base = kQuarterPi;
        t = (t - 1) / (t + 1);  // in [-0.42, 0]
    }
    // atan(t) = 2 atan(t / (1 + sqrt(1 + t^2))): |u| below 0.21.
    const double u = t / (1 + std::sqrt(1 + t * t));
    const double u2 = u * u;
    double p = 0;
    for (int n = 14; n >= 1; --n) p = p * u2 + ((n % 2) ? -1.0 : 1.0) / double(2 * n + 1);
    return base + 2 * (u + u * u2 * p);
}

}  // namespace

float Sin(float radians) { return SinOrCos(radians, 0); }

float Cos(float radians) { return SinOrCos(radians, 1); }

float Atan2(float yf, float xf) {
    const double y = yf, x = xf;
    if (std::isnan(y) || std::isnan(x)) return float(x + y);
    if (y == 0 && x == 0) return 0;
    const double ay = std::fabs(y), ax = std::fabs(x);
    double a;
    if (std::isinf(ay) || std::isinf(ax)) {
        a = std::isinf(ay) ? (std::isinf(ax) ? kQuarterPi : kHalfPi) : 0;
    } else {
        a = ay <= ax ? AtanUnit(ay / ax) : kHalfPi - AtanUnit(ax / ay);
    }
    if (x < 0) a = kPi - a;
    return float(y < 0 ? -a : a);
}

}  // namespace engine
