/*
 * Formats the stored fields of a complex location as text, either as four labelled rows or as one
 * short rectangular expression. Nothing is recalculated, so the forms agree only if the location
 * was updated beforehand.
 */
#include "complex/complex_lines.h"

#include "numbers/number_text.h"

namespace ohm {

namespace {

Text written(float value) { return singleToText(value) + " "; }

}  // namespace

std::array<Text, 4> locationLines(const ComplexLocation& z, char k) {
    return {cp437("│ Polar") + written(z.magnitude) + cp437("▐_") + written(z.angle),
            Text(1, k) + " Rect." + written(z.real) + "+j" + written(z.imaginary),
            cp437("│ Trig.") + written(z.trigMagnitude) + "(Cos" + written(z.trigAngle) + "+j Sin" +
                written(z.trigAngle) + ")",
            // Zero is e to no power: the row shows only its label.
            z.expMagnitude == 0 ? cp437("│ Exp.")
                                : cp437("│ Exp.  e") + written(z.expReal) + "+j" + written(z.expImaginary)};
}

Text rectangularText(const ComplexLocation& z) {
    // The sign moves into the separator and the part is negated, giving "- j2" rather than "+
    // j-2".
    const bool below = z.imaginary < 0;
    return machineNumberText(z.real) + (below ? " - j" : " + j") + machineNumberText(below ? -z.imaginary : z.imaginary);
}

}  // namespace ohm
