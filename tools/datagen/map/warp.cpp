/*
 * Fits and evaluates thin-plate splines. The constructor builds a square system of size k + 3: the
 * kernel values between knots, bordered by the affine terms. It solves that system with
 * solveLinear for the x and y targets together. It then keeps one weight pair per knot plus the
 * affine part, and map and jacobian only read that state.
 */
#include "tools/datagen/map/warp.h"

#include <cmath>
#include <stdexcept>
#include <utility>

namespace datagen::map {

namespace {
// The spline's radial kernel r^2 log r, written with r^2 to spare the square root.
double kernel(double r2)
{
    // 0.5 r2 log r2 equals r^2 log r; at r = 0 the kernel is 0, which is its limit there.
    return r2 > 0.0 ? 0.5 * r2 * std::log(r2) : 0.0;
}
} // namespace

bool solveLinear(std::vector<double>& a, std::vector<double>& b, int n, int m)
{
    // Gauss-Jordan form: each pivot column is cleared in every other row, not only the rows below,
    // so no back substitution is needed at the end.
    for (int col = 0; col < n; ++col) {
        int pivot = col;
        for (int r = col + 1; r < n; ++r)
            if (std::abs(a[std::size_t(r * n + col)]) > std::abs(a[std::size_t(pivot * n + col)]))
                pivot = r;
        // The largest entry in the column is chosen as pivot; if even that is below 1e-12 in size,
        // the matrix counts as singular.
        if (std::abs(a[std::size_t(pivot * n + col)]) < 1e-12)
            return false;
        if (pivot != col) {
            for (int c = 0; c < n; ++c)
                std::swap(a[std::size_t(col * n + c)], a[std::size_t(pivot * n + c)]);
            for (int c = 0; c < m; ++c)
                std::swap(b[std::size_t(col * m + c)], b[std::size_t(pivot * m + c)]);
        }
        const double d = a[std::size_t(col * n + col)];
        for (int r = 0; r < n; ++r) {
            if (r == col)
                continue;
            const double f = a[std::size_t(r * n + col)] / d;
            if (f == 0.0)
                continue;
            // Columns left of col are already zero in the pivot row, so elimination can start at
            // col.
            for (int c = col; c < n; ++c)
                a[std::size_t(r * n + c)] -= f * a[std::size_t(col * n + c)];
            for (int c = 0; c < m; ++c)
                b[std::size_t(r * m + c)] -= f * b[std::size_t(col * m + c)];
        }
    }
    // Only the diagonal is left, so each solution is its right-hand side divided by the diagonal
    // entry.
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < m; ++c)
            b[std::size_t(r * m + c)] /= a[std::size_t(r * n + r)];
    return true;
}

ThinPlateSpline::ThinPlateSpline(std::vector<QPointF> from, const std::vector<QPointF>& to,
                                 double smoothing)
    : knots_(std::move(from))
{
    const int k = int(knots_.size());
    if (k < 3 || to.size() != knots_.size())
        throw std::runtime_error("thin-plate spline needs three or more matched points");
    // There are k kernel rows, plus three rows that force the weights to sum to zero, alone and
    // weighted by x and by y. With four knots, n is 7, a holds 49 entries and b holds 14.
    const int n = k + 3;
    std::vector<double> a(std::size_t(n * n), 0.0);
    std::vector<double> b(std::size_t(n * 2), 0.0);
    auto at = [&](int r, int c) -> double& { return a[std::size_t(r * n + c)]; };
    for (int i = 0; i < k; ++i) {
        for (int j = 0; j < k; ++j) {
            const QPointF d = knots_[std::size_t(i)] - knots_[std::size_t(j)];
            at(i, j) = kernel(d.x() * d.x() + d.y() * d.y());
        }
        // Smoothing on the diagonal loosens the fit at each knot; at 0 the spline passes through
        // every target.
        at(i, i) += smoothing;
        const QPointF p = knots_[std::size_t(i)];
        at(i, k) = at(k, i) = 1.0;
        at(i, k + 1) = at(k + 1, i) = p.x();
        at(i, k + 2) = at(k + 2, i) = p.y();
        b[std::size_t(i * 2)] = to[std::size_t(i)].x();
        b[std::size_t(i * 2 + 1)] = to[std::size_t(i)].y();
    }
    // Collinear or repeated knots make the system singular, because the bottom right 3 by 3 block
    // stays zero.
    if (!solveLinear(a, b, n, 2))
        throw std::runtime_error("thin-plate spline: control points coincide or lie on a line");
    weights_.resize(std::size_t(k));
    for (int i = 0; i < k; ++i)
        weights_[std::size_t(i)] = {b[std::size_t(i * 2)], b[std::size_t(i * 2 + 1)]};
    // Rows k to k + 2 of the solution are the affine part: the offset, then the coefficients of x
    // and of y.
    offset_ = {b[std::size_t(k * 2)], b[std::size_t(k * 2 + 1)]};
    alongX_ = {b[std::size_t((k + 1) * 2)], b[std::size_t((k + 1) * 2 + 1)]};
    alongY_ = {b[std::size_t((k + 2) * 2)], b[std::size_t((k + 2) * 2 + 1)]};
}

QPointF ThinPlateSpline::map(QPointF p) const
{
    // Adds the affine part to each knot's weight times the kernel of the squared distance; at a
    // knot, that knot's own term is 0.
    QPointF out = offset_ + alongX_ * p.x() + alongY_ * p.y();
    for (std::size_t i = 0; i < knots_.size(); ++i) {
        const QPointF d = p - knots_[i];
        out += weights_[i] * kernel(d.x() * d.x() + d.y() * d.y());
    }
    return out;
}

double ThinPlateSpline::jacobian(QPointF p) const
{
    // d/dx of r^2 log r is x (2 log r + 1) = x (log r^2 + 1).
    QPointF dx = alongX_, dy = alongY_;
    for (std::size_t i = 0; i < knots_.size(); ++i) {
        const QPointF d = p - knots_[i];
        const double r2 = d.x() * d.x() + d.y() * d.y();
        // At a knot d is zero and x log r^2 tends to 0, so the term is left out.
        if (r2 <= 0.0)
            continue;
        const double g = std::log(r2) + 1.0;
        dx += weights_[i] * (d.x() * g);
        dy += weights_[i] * (d.y() * g);
    }
    // Returns the determinant of the 2 by 2 derivative whose columns are dx and dy.
    return dx.x() * dy.y() - dx.y() * dy.x();
}

} // namespace datagen::map
