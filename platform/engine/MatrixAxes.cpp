// Matrix set-ups the renderer and the cameras build frames with: axis rows, look-at
// frames, element lists, and the decomposition into scale, rotation and translation.
#include "platform/engine/Math.h"

namespace ZUN {

// Writes only the first three elements of its row, as the Y and Z setters do, so the fourth column
// keeps whatever it held.
void GMatrix::SetXAxis(const GVector3& v)
{
    m[0][0] = v.x;
    m[0][1] = v.y;
    m[0][2] = v.z;
}

void GMatrix::SetYAxis(const GVector3& v)
{
    m[1][0] = v.x;
    m[1][1] = v.y;
    m[1][2] = v.z;
}

void GMatrix::SetZAxis(const GVector3& v)
{
    m[2][0] = v.x;
    m[2][1] = v.y;
    m[2][2] = v.z;
}

void GMatrix::SetAxes(const GVector3& x, const GVector3& y, const GVector3& z, const GVector3& position)
{
    // The axis setters never touch the fourth column, so it is set here; otherwise values left
    // from an earlier projection, say, would stay in the matrix.
    m[0][3] = 0.0f;
    m[1][3] = 0.0f;
    m[2][3] = 0.0f;
    m[3][3] = 1.0f;
    SetXAxis(x);
    SetYAxis(y);
    SetZAxis(z);
    SetTranslation(position);
}

// For a position at the origin, target (0, 0, 5) and up (0, 1, 0), z is (0, 0, 1), x is (1, 0, 0)
// and y is (0, 1, 0).
void GMatrix::SetLookAt(const GVector3& position, const GVector3& target, const GVector3& up)
{
    GVector3 z;
    target.Subtract(z, position);
    // A zero view or an up along it leaves no axis to normalise (it gave NaN axes).
    if (!(z.Length() > 0.0f)) return;
    z.Normalize();
    GVector3 x;
    up.Cross(x, z);
    // Written as a negated comparison so that a NaN length also returns. Nothing has been stored
    // in the matrix by this point.
    if (!(x.Length() > 0.0f)) return;
    x.Normalize();
    GVector3 y;
    // Needs no normalising: z and x are already unit length and perpendicular.
    z.Cross(y, x);
    SetAxes(x, y, z, position);
}

GMatrix& GMatrix::SetIdentityB()
{
    return SetElements(1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
}

GMatrix& GMatrix::SetElements(float m00, float m01, float m02, float m03, float m10, float m11, float m12, float m13,
                              float m20, float m21, float m22, float m23, float m30, float m31, float m32, float m33)
{
    m[0][0] = m00, m[0][1] = m01, m[0][2] = m02, m[0][3] = m03;
    m[1][0] = m10, m[1][1] = m11, m[1][2] = m12, m[1][3] = m13;
    m[2][0] = m20, m[2][1] = m21, m[2][2] = m22, m[2][3] = m23;
    m[3][0] = m30, m[3][1] = m31, m[3][2] = m32, m[3][3] = m33;
    return *this;
}

void GMatrix::MakeTransformation(const GVector3& scale, const GQuaternion& rotation, const GVector3& translation)
{
    D3DXMatrixTransformation(this, nullptr, nullptr, &scale, nullptr, &rotation, &translation);
}

void GMatrix::Decompose(GVector3* scale, GQuaternion* rotation, GVector3* translation) const
{
    if (scale || rotation) {
        const double d = static_cast<double>(D3DXMatrixDeterminant(this));
        const double limit = static_cast<double>(1e-8f);
        // The limit applies to the determinant, not to each scale: a uniform scale of 0.002 gives
        // 8e-9 and so counts as zero.
        const float sign = d > limit ? 1.0f : (d < -limit ? -1.0f : 0.0f);
        GVector3 s;
        for (int i = 0; i < 3; ++i) {
            GVector3 row{m[i][0], m[i][1], m[i][2]};
            (&s.x)[i] = row.Length() * sign;
        }
        if (scale) *scale = s;
        if (rotation) {
            if (sign == 0.0f) {
                // The reciprocal of a zero scale would fill the rows with infinities.
                *rotation = GQuaternion::IDENTITY;
            } else {
                // Dividing the rows by their signed lengths leaves a proper rotation even for a
                // mirroring matrix: diag(-2, 3, 4) has scale (-2, -3, -4) and leaves diag(1, -1,
                // -1), a half turn about x.
                GMatrix copy = *this;
                for (int i = 0; i < 3; ++i) {
                    const float r = static_cast<float>(1.0 / static_cast<double>((&s.x)[i]));
                    for (int j = 0; j < 3; ++j) copy.m[i][j] *= r;
                }
                D3DXQuaternionRotationMatrix(rotation, &copy);
            }
        }
    }
    // Independent of the determinant, so a matrix with zero scale still yields its position.
    if (translation) translation->Set(m[3][0], m[3][1], m[3][2]);
}

GMatrix& GMatrix::SetReflection(const GPlane& plane)
{
    const double n[4] = {plane.a, plane.b, plane.c, plane.d};
    float e[4][4];
    // Row 3 uses d as its factor and never meets the diagonal. The plane y = 2, (0, 1, 0, -2),
    // gives y' = -y + 4, taking 5 to -1.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            e[r][c] = static_cast<float>((r == c ? 1.0 : 0.0) - 2.0 * n[r] * n[c]);
    return SetElements(e[0][0], e[0][1], e[0][2], 0.0f, e[1][0], e[1][1], e[1][2], 0.0f, e[2][0], e[2][1], e[2][2],
                       0.0f, e[3][0], e[3][1], e[3][2], 1.0f);
}

} // namespace ZUN
