// Smooth warps of the plane through control points: the map's projection is made of them.
#pragma once

#include <QPointF>

#include <vector>

namespace datagen::map {

// The thin-plate spline through control points: the smoothest map of the plane that takes
// each source point to its target. It interpolates exactly when smoothing is 0; a positive
// smoothing trades closeness for less bending.
class ThinPlateSpline {
  public:
    ThinPlateSpline() = default;
    // Needs at least three source points not on one line; throws std::runtime_error otherwise.
    ThinPlateSpline(std::vector<QPointF> from, const std::vector<QPointF>& to,
                    double smoothing = 0.0);

    QPointF map(QPointF p) const;
    // Determinant of the derivative at p: the local change of area, negative where the warp
    // folds the plane over itself.
    double jacobian(QPointF p) const;

  private:
    std::vector<QPointF> knots_;
    std::vector<QPointF> weights_;
    QPointF offset_, alongX_, alongY_; // the affine part
};

// Solves A x = b in place by Gaussian elimination with partial pivoting; A is n x n, row-major,
// and b holds one right-hand side per column of width m. Returns false for a singular A.
bool solveLinear(std::vector<double>& a, std::vector<double>& b, int n, int m);

} // namespace datagen::map
