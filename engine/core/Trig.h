#pragma once
// The game's own sine, cosine and arc tangent, for the simulation: made of IEEE additions,
// multiplications, divisions and square roots alone, which every platform rounds alike, so the same
// arguments give the same bits on the desktop and in the browser (the C libraries' sinf, cosf and
// atan2f differ in the last bit for some arguments). Accurate to within an ulp of a float.
namespace engine {

float Sin(float radians);
float Cos(float radians);
// The angle of (x, y) from the x axis, in (-pi, pi]; 0 for (0, 0).
float Atan2(float y, float x);

}  // namespace engine
