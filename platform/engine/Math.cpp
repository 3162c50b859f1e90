// The engine's vector, matrix, quaternion and plane maths (row vectors, Direct3D conventions).
#include "platform/engine/Math.h"

#include <cmath>

namespace ZUN {

// --- GVector2 ---

GVector2& GVector2::Add(GVector2& out, const GVector2& o) const { return out.Set(x + o.x, y + o.y); }
// The new components are computed before Set stores them, so out may be this vector or o.
GVector2& GVector2::Subtract(GVector2& out, const GVector2& o) const { return out.Set(x - o.x, y - o.y); }
GVector2& GVector2::AddInPlace(const GVector2& o) { return Set(x + o.x, y + o.y); }
GVector2& GVector2::Scale(GVector2& out, float s) const { return out.Set(x * s, y * s); }
GVector2& GVector2::MultiplyInPlace(const GVector2& o) { return Set(x * o.x, y * o.y); }
float GVector2::Length() const { return std::sqrt(x * x + y * y); }

// --- GVector3 ---

GVector3& GVector3::Add(GVector3& out, const GVector3& o) const { return out.Set(x + o.x, y + o.y, z + o.z); }
GVector3& GVector3::Subtract(GVector3& out, const GVector3& o) const { return out.Set(x - o.x, y - o.y, z - o.z); }
GVector3& GVector3::Scale(GVector3& out, float s) const { return out.Set(x * s, y * s, z * s); }
GVector3& GVector3::ScaleInPlace(float s) { return Set(x * s, y * s, z * s); }

// Multiplies by one reciprocal instead of dividing three times, so the last bit may differ from a
// true division. d must not be zero.
GVector3& GVector3::Divide(GVector3& out, float d) const
{
    const float r = 1.0f / d;
    return out.Set(x * r, y * r, z * r);
}

GVector3& GVector3::DivideInPlace(float d) { return Divide(*this, d); }

GVector3& GVector3::Cross(GVector3& out, const GVector3& o) const
{
    return out.Set(y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x);
}

float GVector3::Length() const { return std::sqrt(x * x + y * y + z * z); }

// Needs a vector of non-zero length. D3DXVec3Normalize is the form that turns a zero vector into
// zero.
GVector3& GVector3::Normalize() { return ScaleInPlace(1.0f / Length()); }

// out may be this vector, which TransformCoordInPlace relies on: the result is gathered in a
// temporary before it is stored.
GVector3& GVector3::TransformCoord(GVector3& out, const GMatrix& m) const
{
    D3DXVec3TransformCoord(&out, this, &m);
    return out;
}

GVector3& GVector3::TransformCoordInPlace(const GMatrix& m) { return TransformCoord(*this, m); }

// --- GMatrix ---

GMatrix& GMatrix::SetIdentity() { return *this = IDENTITY; }

// Writes only the x and y of the translation row. The rest of the matrix stays, so it gives a pure
// translation only when the matrix was the identity before.
GMatrix& GMatrix::SetTranslationXY(const GVector2& v)
{
    m[3][0] = v.x;
    m[3][1] = v.y;
    return *this;
}

// Like SetTranslationXY it replaces the old translation rather than adding to it, and leaves the
// rotation and scale entries alone.
GMatrix& GMatrix::SetTranslation(const GVector3& v)
{
    m[3][0] = v.x;
    m[3][1] = v.y;
    m[3][2] = v.z;
    return *this;
}

// out may be a or b, since D3DXMatrixMultiply builds its result apart.
GMatrix& GMatrix::Multiply(GMatrix& out, const GMatrix& a, const GMatrix& b)
{
    D3DXMatrixMultiply(&out, &a, &b);
    return out;
}

// Overwrites the whole matrix; the rotation is not combined with what was there.
GMatrix& GMatrix::RotationZ(float angle)
{
    D3DXMatrixRotationZ(this, angle);
    return *this;
}

// Exact comparison without tolerance: 0 and -0 are equal, while a matrix holding a NaN does not
// even equal itself.
bool GMatrix::Equals(const GMatrix& o) const
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (!(m[r][c] == o.m[r][c])) return false;
    return true;
}

// With row vectors the left matrix acts first: v * (a * b) is v moved by a, then by b.
GMatrix operator*(const GMatrix& a, const GMatrix& b)
{
    GMatrix out;
    D3DXMatrixMultiply(&out, &a, &b);
    return out;
}

} // namespace ZUN

using ZUN::GMatrix;
using ZUN::GPlane;
using ZUN::GQuaternion;
using ZUN::GVector2;
using ZUN::GVector3;
using ZUN::GVector4;

namespace {

// Four-component vectors and quaternions share their dot product and normalisation.
template <typename V>
float Dot4(const V& a, const V& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

// A zero-length value normalises to zero.
template <typename V>
V* Normalize4(V* out, const V& v)
{
    const float len = std::sqrt(Dot4(v, v));
    if (len == 0.0f) {
        *out = V{};
        return out;
    }
    *out = v;
    // The length was taken before out was written, so out may be v itself.
    out->x /= len;
    out->y /= len;
    out->z /= len;
    out->w /= len;
    return out;
}

} // namespace

// --- Vectors ---

float D3DXVec2Length(const D3DXVECTOR2* v) { return v->Length(); }
float D3DXVec2Dot(const D3DXVECTOR2* a, const D3DXVECTOR2* b) { return a->Dot(*b); }

// A zero vector gives zero instead of a division by zero.
D3DXVECTOR2* D3DXVec2Normalize(D3DXVECTOR2* out, const D3DXVECTOR2* v)
{
    const float len = v->Length();
    if (len == 0.0f) *out = GVector2{};
    else out->Set(v->x / len, v->y / len);
    return out;
}

// t is not clamped: 0 gives a, 1 gives b, and values outside that range run on past the ends. From
// 2 to 6 with t = 0.25 the result is 3.
D3DXVECTOR2* D3DXVec2Lerp(D3DXVECTOR2* out, const D3DXVECTOR2* a, const D3DXVECTOR2* b, float t)
{
    out->Set(a->x + t * (b->x - a->x), a->y + t * (b->y - a->y));
    return out;
}

// Treats the vector as the point (x, y, 0, 1), so the matrix's third row plays no part and its
// translation row counts in full. The division by w matters only for projections; with a last
// column of 0, 0, 0, 1, w is 1.
D3DXVECTOR2* D3DXVec2TransformCoord(D3DXVECTOR2* out, const D3DXVECTOR2* v, const D3DXMATRIX* m)
{
    const auto& e = m->m;
    const float x = v->x * e[0][0] + v->y * e[1][0] + e[3][0];
    const float y = v->x * e[0][1] + v->y * e[1][1] + e[3][1];
    const float w = v->x * e[0][3] + v->y * e[1][3] + e[3][3];
    out->Set(x / w, y / w);
    return out;
}

float D3DXVec3Length(const D3DXVECTOR3* v) { return v->Length(); }
float D3DXVec3LengthSq(const D3DXVECTOR3* v) { return v->LengthSq(); }
float D3DXVec3Dot(const D3DXVECTOR3* a, const D3DXVECTOR3* b) { return a->Dot(*b); }

D3DXVECTOR3* D3DXVec3Cross(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b)
{
    a->Cross(*out, *b);
    return out;
}

D3DXVECTOR3* D3DXVec3Add(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b)
{
    *out = *a + *b;
    return out;
}

D3DXVECTOR3* D3DXVec3Subtract(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b)
{
    *out = *a - *b;
    return out;
}

D3DXVECTOR3* D3DXVec3Scale(D3DXVECTOR3* out, const D3DXVECTOR3* v, float s)
{
    *out = *v * s;
    return out;
}

// Unlike GVector3::Normalize it checks for zero length and answers with a zero vector. LookAtLH,
// RotationAxis and PlaneFromPoints go through here.
D3DXVECTOR3* D3DXVec3Normalize(D3DXVECTOR3* out, const D3DXVECTOR3* v)
{
    const float len = v->Length();
    if (len == 0.0f) *out = GVector3{};
    else out->Set(v->x / len, v->y / len, v->z / len);
    return out;
}

D3DXVECTOR3* D3DXVec3Lerp(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b, float t)
{
    out->Set(a->x + t * (b->x - a->x), a->y + t * (b->y - a->y), a->z + t * (b->z - a->z));
    return out;
}

// The vector is a point with w = 1, so the translation row is added once. The fourth result is w,
// which the caller must still divide by after a projection.
D3DXVECTOR4* D3DXVec3Transform(D3DXVECTOR4* out, const D3DXVECTOR3* v, const D3DXMATRIX* m)
{
    const auto& e = m->m;
    const float x = v->x, y = v->y, z = v->z;
    out->Construct(x * e[0][0] + y * e[1][0] + z * e[2][0] + e[3][0],
                   x * e[0][1] + y * e[1][1] + z * e[2][1] + e[3][1],
                   x * e[0][2] + y * e[1][2] + z * e[2][2] + e[3][2],
                   x * e[0][3] + y * e[1][3] + z * e[2][3] + e[3][3]);
    return out;
}

// Projects back to w = 1. The four sums land in r first, so out may be v. A point that the matrix
// sends to w = 0 has no finite result.
D3DXVECTOR3* D3DXVec3TransformCoord(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m)
{
    GVector4 r;
    D3DXVec3Transform(&r, v, m);
    out->Set(r.x / r.w, r.y / r.w, r.z / r.w);
    return out;
}

D3DXVECTOR3* D3DXVec3TransformNormal(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m)
{
    v->TransformNormal(*out, *m);
    return out;
}

float D3DXVec4Dot(const D3DXVECTOR4* a, const D3DXVECTOR4* b) { return Dot4(*a, *b); }

float D3DXVec4Length(const D3DXVECTOR4* v) { return std::sqrt(Dot4(*v, *v)); }

D3DXVECTOR4* D3DXVec4Normalize(D3DXVECTOR4* out, const D3DXVECTOR4* v) { return Normalize4(out, *v); }

D3DXVECTOR4* D3DXVec4Lerp(D3DXVECTOR4* out, const D3DXVECTOR4* a, const D3DXVECTOR4* b, float t)
{
    out->Construct(a->x + t * (b->x - a->x), a->y + t * (b->y - a->y), a->z + t * (b->z - a->z),
                   a->w + t * (b->w - a->w));
    return out;
}

// Here the vector's own w scales the translation row: 1 moves it as a point, 0 leaves it unmoved
// as a direction.
D3DXVECTOR4* D3DXVec4Transform(D3DXVECTOR4* out, const D3DXVECTOR4* v, const D3DXMATRIX* m)
{
    const auto& e = m->m;
    const float x = v->x, y = v->y, z = v->z, w = v->w;
    out->Construct(x * e[0][0] + y * e[1][0] + z * e[2][0] + w * e[3][0],
                   x * e[0][1] + y * e[1][1] + z * e[2][1] + w * e[3][1],
                   x * e[0][2] + y * e[1][2] + z * e[2][2] + w * e[3][2],
                   x * e[0][3] + y * e[1][3] + z * e[2][3] + w * e[3][3]);
    return out;
}

// --- Matrices ---

D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* out)
{
    *out = GMatrix::IDENTITY;
    return out;
}

// Exact, so a product that is the identity but for rounding answers false.
bool D3DXMatrixIsIdentity(const D3DXMATRIX* m) { return m->Equals(GMatrix::IDENTITY); }

// Row i of a meets column j of b, so a's transformation comes first for row vectors. The sums
// gather in r because out may be a or b, as in D3DXMatrixRotationYawPitchRoll.
D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX* a, const D3DXMATRIX* b)
{
    GMatrix r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = a->m[i][0] * b->m[0][j] + a->m[i][1] * b->m[1][j] + a->m[i][2] * b->m[2][j] +
                        a->m[i][3] * b->m[3][j];
    *out = r;
    return out;
}

D3DXMATRIX* D3DXMatrixTranspose(D3DXMATRIX* out, const D3DXMATRIX* m)
{
    // A separate result lets a matrix be transposed in place; writing straight to out would
    // overwrite entries still to be read.
    GMatrix r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) r.m[i][j] = m->m[j][i];
    *out = r;
    return out;
}

namespace {

// The 2x2 minors of the lower two rows, shared by the determinant and the inverse.
struct Minors {
    // Minors of the upper rows 0 and 1, for the column pairs 01, 02, 03, 12, 13 and 23 in that
    // order.
    double s[6];
    // Minors of rows 2 and 3 in the same order of column pairs, so s[i] and c[5 - i] together
    // cover all four columns.
    double c[6];
};

// The products are taken in double, which holds the product of two floats exactly; only the
// subtraction can round. This keeps nearly singular matrices more accurate.
Minors ComputeMinors(const GMatrix& mat)
{
    const auto& a = mat.m;
    Minors k;
    k.s[0] = double(a[0][0]) * a[1][1] - double(a[1][0]) * a[0][1];
    k.s[1] = double(a[0][0]) * a[1][2] - double(a[1][0]) * a[0][2];
    k.s[2] = double(a[0][0]) * a[1][3] - double(a[1][0]) * a[0][3];
    k.s[3] = double(a[0][1]) * a[1][2] - double(a[1][1]) * a[0][2];
    k.s[4] = double(a[0][1]) * a[1][3] - double(a[1][1]) * a[0][3];
    k.s[5] = double(a[0][2]) * a[1][3] - double(a[1][2]) * a[0][3];
    k.c[5] = double(a[2][2]) * a[3][3] - double(a[3][2]) * a[2][3];
    k.c[4] = double(a[2][1]) * a[3][3] - double(a[3][1]) * a[2][3];
    k.c[3] = double(a[2][1]) * a[3][2] - double(a[3][1]) * a[2][2];
    k.c[2] = double(a[2][0]) * a[3][3] - double(a[3][0]) * a[2][3];
    k.c[1] = double(a[2][0]) * a[3][2] - double(a[3][0]) * a[2][2];
    k.c[0] = double(a[2][0]) * a[3][1] - double(a[3][0]) * a[2][1];
    return k;
}

// Laplace expansion by the upper two rows: each upper minor times the lower minor of the other two
// columns, with alternating sense by column pair. Scaling by 2, 3 and 4 has s[0] = 6 and c[5] = 4
// and the rest cancels to nothing, which gives 24.
double Determinant(const Minors& k)
{
    return k.s[0] * k.c[5] - k.s[1] * k.c[4] + k.s[2] * k.c[3] + k.s[3] * k.c[2] - k.s[4] * k.c[1] +
           k.s[5] * k.c[0];
}

} // namespace

float D3DXMatrixDeterminant(const D3DXMATRIX* m) { return static_cast<float>(Determinant(ComputeMinors(*m))); }

// Inverts by the adjugate (the transposed cofactors) over the determinant. For a matrix without an
// inverse it returns null and leaves out as it was, so callers must look at the result before
// using out.
D3DXMATRIX* D3DXMatrixInverse(D3DXMATRIX* out, float* determinant, const D3DXMATRIX* mat)
{
    const Minors k = ComputeMinors(*mat);
    const double det = Determinant(k);
    // Stored before the test below, so the caller gets the determinant even when there is no
    // inverse.
    if (determinant) *determinant = static_cast<float>(det);
    if (det == 0.0 || !std::isfinite(det)) return nullptr;
    const double inv = 1.0 / det;
    const auto& a = mat->m;
    const auto& s = k.s;
    const auto& c = k.c;
    // a refers to the input itself, so the entries are gathered in r and out may be the same
    // matrix. For scaling by 2, 3 and 4, r.m[0][0] is 3 * 4 / 24 = 0.5.
    GMatrix r;
    r.m[0][0] = float((a[1][1] * c[5] - a[1][2] * c[4] + a[1][3] * c[3]) * inv);
    r.m[0][1] = float((-a[0][1] * c[5] + a[0][2] * c[4] - a[0][3] * c[3]) * inv);
    r.m[0][2] = float((a[3][1] * s[5] - a[3][2] * s[4] + a[3][3] * s[3]) * inv);
    r.m[0][3] = float((-a[2][1] * s[5] + a[2][2] * s[4] - a[2][3] * s[3]) * inv);
    r.m[1][0] = float((-a[1][0] * c[5] + a[1][2] * c[2] - a[1][3] * c[1]) * inv);
    r.m[1][1] = float((a[0][0] * c[5] - a[0][2] * c[2] + a[0][3] * c[1]) * inv);
    r.m[1][2] = float((-a[3][0] * s[5] + a[3][2] * s[2] - a[3][3] * s[1]) * inv);
    r.m[1][3] = float((a[2][0] * s[5] - a[2][2] * s[2] + a[2][3] * s[1]) * inv);
    r.m[2][0] = float((a[1][0] * c[4] - a[1][1] * c[2] + a[1][3] * c[0]) * inv);
    r.m[2][1] = float((-a[0][0] * c[4] + a[0][1] * c[2] - a[0][3] * c[0]) * inv);
    r.m[2][2] = float((a[3][0] * s[4] - a[3][1] * s[2] + a[3][3] * s[0]) * inv);
    r.m[2][3] = float((-a[2][0] * s[4] + a[2][1] * s[2] - a[2][3] * s[0]) * inv);
    r.m[3][0] = float((-a[1][0] * c[3] + a[1][1] * c[1] - a[1][2] * c[0]) * inv);
    r.m[3][1] = float((a[0][0] * c[3] - a[0][1] * c[1] + a[0][2] * c[0]) * inv);
    r.m[3][2] = float((-a[3][0] * s[3] + a[3][1] * s[1] - a[3][2] * s[0]) * inv);
    r.m[3][3] = float((a[2][0] * s[3] - a[2][1] * s[1] + a[2][2] * s[0]) * inv);
    *out = r;
    return out;
}

// The offsets stand in the bottom row, where a row vector's w of 1 picks them up.
D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* out, float x, float y, float z)
{
    *out = GMatrix::IDENTITY;
    out->m[3][0] = x;
    out->m[3][1] = y;
    out->m[3][2] = z;
    return out;
}

D3DXMATRIX* D3DXMatrixScaling(D3DXMATRIX* out, float sx, float sy, float sz)
{
    *out = GMatrix::IDENTITY;
    out->m[0][0] = sx;
    out->m[1][1] = sy;
    out->m[2][2] = sz;
    return out;
}

// Angles are in radians. A positive one turns +y towards +z: at a quarter turn row 1, the image of
// the y axis, is (0, 0, 1).
D3DXMATRIX* D3DXMatrixRotationX(D3DXMATRIX* out, float angle)
{
    const float s = std::sin(angle), c = std::cos(angle);
    *out = GMatrix::IDENTITY;
    out->m[1][1] = c;
    out->m[1][2] = s;
    out->m[2][1] = -s;
    out->m[2][2] = c;
    return out;
}

// A positive angle turns +z towards +x, which is why the minus sign sits in the first row here and
// not in the last.
D3DXMATRIX* D3DXMatrixRotationY(D3DXMATRIX* out, float angle)
{
    const float s = std::sin(angle), c = std::cos(angle);
    *out = GMatrix::IDENTITY;
    out->m[0][0] = c;
    out->m[0][2] = -s;
    out->m[2][0] = s;
    out->m[2][2] = c;
    return out;
}

// A positive angle turns +x towards +y.
D3DXMATRIX* D3DXMatrixRotationZ(D3DXMATRIX* out, float angle)
{
    const float s = std::sin(angle), c = std::cos(angle);
    *out = GMatrix::IDENTITY;
    out->m[0][0] = c;
    out->m[0][1] = s;
    out->m[1][0] = -s;
    out->m[1][1] = c;
    return out;
}

// Rodrigues' formula, laid out for row vectors. The axis may have any length but zero, as it is
// normalised first. For the axis (0, 0, 1) the entries reduce to those of D3DXMatrixRotationZ.
D3DXMATRIX* D3DXMatrixRotationAxis(D3DXMATRIX* out, const D3DXVECTOR3* axis, float angle)
{
    GVector3 n;
    D3DXVec3Normalize(&n, axis);
    const float s = std::sin(angle), c = std::cos(angle), t = 1.0f - c;
    *out = GMatrix::IDENTITY;
    out->m[0][0] = t * n.x * n.x + c;
    out->m[0][1] = t * n.x * n.y + s * n.z;
    out->m[0][2] = t * n.x * n.z - s * n.y;
    out->m[1][0] = t * n.x * n.y - s * n.z;
    out->m[1][1] = t * n.y * n.y + c;
    out->m[1][2] = t * n.y * n.z + s * n.x;
    out->m[2][0] = t * n.x * n.z + s * n.y;
    out->m[2][1] = t * n.y * n.z - s * n.x;
    out->m[2][2] = t * n.z * n.z + c;
    return out;
}

D3DXMATRIX* D3DXMatrixRotationYawPitchRoll(D3DXMATRIX* out, float yaw, float pitch, float roll)
{
    GMatrix r, p, y;
    D3DXMatrixRotationZ(&r, roll);
    D3DXMatrixRotationX(&p, pitch);
    D3DXMatrixRotationY(&y, yaw);
    // Roll comes first, then pitch, then yaw. Changing the order of the products changes the
    // rotation.
    D3DXMatrixMultiply(out, &r, &p);
    return D3DXMatrixMultiply(out, out, &y);
}

// Expects a unit quaternion and does not normalise it; another length would distort the result. A
// quarter turn about z has z * w = 0.5 and z * z = 0.5, so the first row is (0, 1, 0), as from
// D3DXMatrixRotationZ.
D3DXMATRIX* D3DXMatrixRotationQuaternion(D3DXMATRIX* out, const D3DXQUATERNION* q)
{
    const float x = q->x, y = q->y, z = q->z, w = q->w;
    *out = GMatrix::IDENTITY;
    out->m[0][0] = 1.0f - 2.0f * (y * y + z * z);
    out->m[0][1] = 2.0f * (x * y + z * w);
    out->m[0][2] = 2.0f * (x * z - y * w);
    out->m[1][0] = 2.0f * (x * y - z * w);
    out->m[1][1] = 1.0f - 2.0f * (x * x + z * z);
    out->m[1][2] = 2.0f * (y * z + x * w);
    out->m[2][0] = 2.0f * (x * z + y * w);
    out->m[2][1] = 2.0f * (y * z - x * w);
    out->m[2][2] = 1.0f - 2.0f * (x * x + y * y);
    return out;
}

// Scales, then rotates, then translates. A null pointer leaves its part out; a centre without its
// scaling or rotation has no effect, and a missing centre is the origin.
D3DXMATRIX* D3DXMatrixTransformation(D3DXMATRIX* out, const D3DXVECTOR3* scalingCenter,
                                     const D3DXQUATERNION* scalingRotation, const D3DXVECTOR3* scaling,
                                     const D3DXVECTOR3* rotationCenter, const D3DXQUATERNION* rotation,
                                     const D3DXVECTOR3* translation)
{
    GMatrix result = GMatrix::IDENTITY;
    GMatrix step;
    // Scaling about its centre, along the axes turned by the scaling rotation.
    if (scaling) {
        const GVector3 sc = scalingCenter ? *scalingCenter : GVector3{};
        GMatrix toCentre, fromCentre, turn, unturn, scale;
        D3DXMatrixTranslation(&toCentre, -sc.x, -sc.y, -sc.z);
        D3DXMatrixTranslation(&fromCentre, sc.x, sc.y, sc.z);
        if (scalingRotation) {
            D3DXMatrixRotationQuaternion(&turn, scalingRotation);
            D3DXMatrixTranspose(&unturn, &turn); // a rotation's inverse
        } else {
            turn = unturn = GMatrix::IDENTITY;
        }
        D3DXMatrixScaling(&scale, scaling->x, scaling->y, scaling->z);
        // Read from left to right: the centre goes to the origin, the scaling axes turn onto the
        // coordinate axes, the scale acts, and both moves are undone. Scaling by 2 about x = 10
        // keeps 10 in place and takes 11 to 12.
        result = toCentre * unturn * scale * turn * fromCentre;
    }
    if (rotation) {
        const GVector3 rc = rotationCenter ? *rotationCenter : GVector3{};
        GMatrix toCentre, fromCentre;
        D3DXMatrixTranslation(&toCentre, -rc.x, -rc.y, -rc.z);
        D3DXMatrixTranslation(&fromCentre, rc.x, rc.y, rc.z);
        D3DXMatrixRotationQuaternion(&step, rotation);
        // The rotation has its own centre and acts on the already scaled result, so it must be
        // multiplied on the right.
        result = result * toCentre * step * fromCentre;
    }
    if (translation) {
        // Adding to the bottom row equals multiplying by a translation on the right, because the
        // last column is still 0, 0, 0, 1 here.
        result.m[3][0] += translation->x;
        result.m[3][1] += translation->y;
        result.m[3][2] += translation->z;
    }
    *out = result;
    return out;
}

// Builds the view matrix from three axes at the eye. The eye and the target must differ, and up
// must not be parallel to the line between them, or the cross product has no direction to give.
D3DXMATRIX* D3DXMatrixLookAtLH(D3DXMATRIX* out, const D3DXVECTOR3* eye, const D3DXVECTOR3* at,
                               const D3DXVECTOR3* up)
{
    GVector3 zAxis = *at - *eye;
    D3DXVec3Normalize(&zAxis, &zAxis);
    GVector3 xAxis;
    // The order of the operands makes the system left-handed: up (0, 1, 0) crossed with forward
    // (0, 0, 1) gives right (1, 0, 0).
    D3DXVec3Cross(&xAxis, up, &zAxis);
    D3DXVec3Normalize(&xAxis, &xAxis);
    GVector3 yAxis;
    // Both inputs are perpendicular unit vectors, so this needs no normalising. It replaces the
    // caller's up, which may lean towards the view direction.
    D3DXVec3Cross(&yAxis, &zAxis, &xAxis);
    // The axes form the columns, and the last row carries the eye to the origin. With the eye at
    // (0, 0, -5) looking at the origin, that row's z is 5, so the origin lies 5 ahead.
    const GVector3 e = *eye;
    *out = GMatrix{{{xAxis.x, yAxis.x, zAxis.x, 0.0f},
                    {xAxis.y, yAxis.y, zAxis.y, 0.0f},
                    {xAxis.z, yAxis.z, zAxis.z, 0.0f},
                    {-xAxis.Dot(e), -yAxis.Dot(e), -zAxis.Dot(e), 1.0f}}};
    return out;
}

// fovY is the full vertical angle in radians and aspect is width over height. The 1 in the last
// column copies the view depth into w, and the later division by w makes far things small.
D3DXMATRIX* D3DXMatrixPerspectiveFovLH(D3DXMATRIX* out, float fovY, float aspect, float zNear, float zFar)
{
    const float yScale = 1.0f / std::tan(fovY * 0.5f);
    const float xScale = yScale / aspect;
    // Maps zNear to 0 and zFar to 1 after the division by w. With 1 and 101, depth is 1.01: z = 1
    // gives 1.01 - 1.01 = 0, and z = 101 gives (102.01 - 1.01) / 101 = 1.
    const float depth = zFar / (zFar - zNear);
    *out = GMatrix{{{xScale, 0.0f, 0.0f, 0.0f},
                    {0.0f, yScale, 0.0f, 0.0f},
                    {0.0f, 0.0f, depth, 1.0f},
                    {0.0f, 0.0f, -zNear * depth, 0.0f}}};
    return out;
}

// The view volume is centred on the z axis, and w stays 1, so size does not depend on depth. With
// zNear 1 and zFar 101, z is scaled by 0.01 and shifted by -0.01, which gives the range 0 to 1.
D3DXMATRIX* D3DXMatrixOrthoLH(D3DXMATRIX* out, float width, float height, float zNear, float zFar)
{
    *out = GMatrix::IDENTITY;
    out->m[0][0] = 2.0f / width;
    out->m[1][1] = 2.0f / height;
    out->m[2][2] = 1.0f / (zFar - zNear);
    out->m[3][2] = zNear / (zNear - zFar);
    return out;
}

// The edges map to -1 and 1. With left 0 and right 800, x is scaled by 0.0025 and shifted by -1. A
// bottom larger than top, as in screen coordinates, turns y over: with bottom 600 and top 0, y = 0
// lands at 1 and y = 600 at -1.
D3DXMATRIX* D3DXMatrixOrthoOffCenterLH(D3DXMATRIX* out, float left, float right, float bottom, float top,
                                       float zNear, float zFar)
{
    *out = GMatrix::IDENTITY;
    out->m[0][0] = 2.0f / (right - left);
    out->m[1][1] = 2.0f / (top - bottom);
    out->m[2][2] = 1.0f / (zFar - zNear);
    out->m[3][0] = (left + right) / (left - right);
    out->m[3][1] = (top + bottom) / (bottom - top);
    out->m[3][2] = zNear / (zNear - zFar);
    return out;
}

// --- Quaternions ---

D3DXQUATERNION* D3DXQuaternionIdentity(D3DXQUATERNION* out)
{
    *out = GQuaternion::IDENTITY;
    return out;
}

float D3DXQuaternionDot(const D3DXQUATERNION* a, const D3DXQUATERNION* b) { return Dot4(*a, *b); }

float D3DXQuaternionLength(const D3DXQUATERNION* q) { return std::sqrt(Dot4(*q, *q)); }

D3DXQUATERNION* D3DXQuaternionNormalize(D3DXQUATERNION* out, const D3DXQUATERNION* q) { return Normalize4(out, *q); }

// For a unit quaternion this is the inverse rotation; other lengths would also need a division by
// the squared length.
D3DXQUATERNION* D3DXQuaternionConjugate(D3DXQUATERNION* out, const D3DXQUATERNION* q)
{
    *out = GQuaternion{-q->x, -q->y, -q->z, q->w};
    return out;
}

// Keeps the order of D3DXMatrixMultiply, so quaternion and matrix chains read alike. Both operands
// are copied before out is written, so out may be either of them.
D3DXQUATERNION* D3DXQuaternionMultiply(D3DXQUATERNION* out, const D3DXQUATERNION* a, const D3DXQUATERNION* b)
{
    // Hamilton product b * a: a's rotation happens first.
    const GQuaternion p = *b, q = *a;
    *out = GQuaternion{p.w * q.x + p.x * q.w + p.y * q.z - p.z * q.y,
                       p.w * q.y - p.x * q.z + p.y * q.w + p.z * q.x,
                       p.w * q.z + p.x * q.y - p.y * q.x + p.z * q.w,
                       p.w * q.w - p.x * q.x - p.y * q.y - p.z * q.z};
    return out;
}

// A quaternion holds half the angle: a quarter turn about z is about (0, 0, 0.707, 0.707). The
// axis need not have unit length but must not be zero.
D3DXQUATERNION* D3DXQuaternionRotationAxis(D3DXQUATERNION* out, const D3DXVECTOR3* axis, float angle)
{
    GVector3 n;
    D3DXVec3Normalize(&n, axis);
    const float s = std::sin(angle * 0.5f), c = std::cos(angle * 0.5f);
    *out = GQuaternion{n.x * s, n.y * s, n.z * s, c};
    return out;
}

// The product of the three half-angle quaternions written out, in the order of
// D3DXMatrixRotationYawPitchRoll: roll, then pitch, then yaw.
D3DXQUATERNION* D3DXQuaternionRotationYawPitchRoll(D3DXQUATERNION* out, float yaw, float pitch, float roll)
{
    const float sy = std::sin(yaw * 0.5f), cy = std::cos(yaw * 0.5f);
    const float sp = std::sin(pitch * 0.5f), cp = std::cos(pitch * 0.5f);
    const float sr = std::sin(roll * 0.5f), cr = std::cos(roll * 0.5f);
    *out = GQuaternion{cy * sp * cr + sy * cp * sr, sy * cp * cr - cy * sp * sr, cy * cp * sr - sy * sp * cr,
                       cy * cp * cr + sy * sp * sr};
    return out;
}

// Differs from the D3DX function in that x and y change places afterwards. A yaw alone therefore
// ends up in x and a pitch alone in y, so the two functions cannot stand in for each other.
ZUN::GQuaternion& MakeQuaternionYawPitchRoll(ZUN::GQuaternion& out, float yaw, float pitch, float roll)
{
    D3DXQuaternionRotationYawPitchRoll(&out, yaw, pitch, roll);
    const float x = out.x;
    out.x = out.y;
    out.y = x;
    return out;
}

// Expects a pure rotation; scale in the upper 3x3 part would spoil the square roots. The result
// may be either of q and -q, which turn alike.
D3DXQUATERNION* D3DXQuaternionRotationMatrix(D3DXQUATERNION* out, const D3DXMATRIX* mat)
{
    const auto& m = mat->m;
    const float trace = m[0][0] + m[1][1] + m[2][2];
    GQuaternion q;
    // Divide by the largest of the four candidates for accuracy.
    if (trace > 0.0f) {
        // For a rotation, trace + 1 is 4 * w * w, so s is 4 * w. The differences of mirrored
        // entries are 4 * x * w and so on, and dividing by s leaves x, y and z. The identity has
        // trace 3, s = 4 and w = 1.
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m[1][2] - m[2][1]) / s, (m[2][0] - m[0][2]) / s, (m[0][1] - m[1][0]) / s, 0.25f * s};
    } else if (m[0][0] >= m[1][1] && m[0][0] >= m[2][2]) {
        // Here s is 4 * x, and the sums of mirrored entries give y and z. A half turn about x has
        // the diagonal 1, -1, -1: w is 0, so dividing by it would fail, while s is 4 and x is 1.
        const float s = std::sqrt(1.0f + m[0][0] - m[1][1] - m[2][2]) * 2.0f;
        q = {0.25f * s, (m[0][1] + m[1][0]) / s, (m[0][2] + m[2][0]) / s, (m[1][2] - m[2][1]) / s};
    } else if (m[1][1] >= m[2][2]) {
        // The same with y as the largest component: s is 4 * y.
        const float s = std::sqrt(1.0f + m[1][1] - m[0][0] - m[2][2]) * 2.0f;
        q = {(m[0][1] + m[1][0]) / s, 0.25f * s, (m[1][2] + m[2][1]) / s, (m[2][0] - m[0][2]) / s};
    } else {
        // Only z is left as the largest, and s is 4 * z.
        const float s = std::sqrt(1.0f + m[2][2] - m[0][0] - m[1][1]) * 2.0f;
        q = {(m[0][2] + m[2][0]) / s, (m[1][2] + m[2][1]) / s, 0.25f * s, (m[0][1] - m[1][0]) / s};
    }
    *out = q;
    return out;
}

// Turns at an even rate from a to b as t goes from 0 to 1. Both must be unit quaternions, since
// their dot product is used as the cosine of the angle between them.
D3DXQUATERNION* D3DXQuaternionSlerp(D3DXQUATERNION* out, const D3DXQUATERNION* a, const D3DXQUATERNION* b,
                                    float t)
{
    GQuaternion to = *b;
    float cosine = D3DXQuaternionDot(a, b);
    if (cosine < 0.0f) { // q and -q are the same rotation: take the shorter way round
        cosine = -cosine;
        to = GQuaternion{-to.x, -to.y, -to.z, -to.w};
    }
    float wa, wb;
    if (cosine > 0.9999f) {
        // Nearly the same rotation: the arc is too short for sin() to divide by.
        wa = 1.0f - t;
        wb = t;
    } else {
        // The weights keep the result at unit length. For a cosine of 0.5 the angle is 60 degrees,
        // and t = 0.5 gives both weights sin 30 / sin 60, about 0.577.
        const float angle = std::acos(cosine);
        const float inv = 1.0f / std::sin(angle);
        wa = std::sin((1.0f - t) * angle) * inv;
        wb = std::sin(t * angle) * inv;
    }
    // to and from are copies, so out may be a or b.
    const GQuaternion from = *a;
    *out = GQuaternion{wa * from.x + wb * to.x, wa * from.y + wb * to.y, wa * from.z + wb * to.z,
                       wa * from.w + wb * to.w};
    return out;
}

// --- Planes ---

float D3DXPlaneDot(const D3DXPLANE* p, const D3DXVECTOR4* v) { return p->a * v->x + p->b * v->y + p->c * v->z + p->d * v->w; }
// Takes the point's w as 1. For a normalised plane this is the signed distance, positive on the
// side the normal points to.
float D3DXPlaneDotCoord(const D3DXPLANE* p, const D3DXVECTOR3* v) { return p->a * v->x + p->b * v->y + p->c * v->z + p->d; }
// Leaves d out, as a direction has no position; zero means that it runs parallel to the plane.
float D3DXPlaneDotNormal(const D3DXPLANE* p, const D3DXVECTOR3* v) { return p->a * v->x + p->b * v->y + p->c * v->z; }

// d is divided along with the normal, so the plane keeps its points: (0, 0, 2, -6) becomes (0, 0,
// 1, -3), both z = 3. Only the normal counts for the length, and a zero normal gives a zero plane.
D3DXPLANE* D3DXPlaneNormalize(D3DXPLANE* out, const D3DXPLANE* p)
{
    const float len = std::sqrt(p->a * p->a + p->b * p->b + p->c * p->c);
    if (len == 0.0f) *out = GPlane{};
    else *out = GPlane{p->a / len, p->b / len, p->c / len, p->d / len};
    return out;
}

// d is chosen so that the point itself gives 0 in D3DXPlaneDotCoord. The normal is stored as it
// comes, without normalising.
D3DXPLANE* D3DXPlaneFromPointNormal(D3DXPLANE* out, const D3DXVECTOR3* point, const D3DXVECTOR3* normal)
{
    *out = GPlane{normal->x, normal->y, normal->z, -normal->Dot(*point)};
    return out;
}

// The order of the points decides the side the normal faces: (0,0,0), (1,0,0), (0,1,0) give (0, 0,
// 1), and swapping two of them turns it round. Points on one line have no normal and give a zero
// plane.
D3DXPLANE* D3DXPlaneFromPoints(D3DXPLANE* out, const D3DXVECTOR3* v1, const D3DXVECTOR3* v2,
                               const D3DXVECTOR3* v3)
{
    const GVector3 e1 = *v2 - *v1, e2 = *v3 - *v1, p = *v1;
    GVector3 n;
    e1.Cross(n, e2);
    D3DXVec3Normalize(&n, &n);
    return D3DXPlaneFromPointNormal(out, &p, &n);
}

// Multiplies the four coefficients as a row vector. To move a plane along with points transformed
// by a matrix, the caller passes the transpose of that matrix's inverse. The plane should be
// normalised if the result is to be.
D3DXPLANE* D3DXPlaneTransform(D3DXPLANE* out, const D3DXPLANE* p, const D3DXMATRIX* m)
{
    GVector4 v{p->a, p->b, p->c, p->d};
    D3DXVec4Transform(&v, &v, m);
    *out = GPlane{v.x, v.y, v.z, v.w};
    return out;
}

// Meets the endless line through v1 and v2, not just the stretch between them. A line parallel to
// the plane gives null and leaves out unwritten.
D3DXVECTOR3* D3DXPlaneIntersectLine(D3DXVECTOR3* out, const D3DXPLANE* p, const D3DXVECTOR3* v1,
                                    const D3DXVECTOR3* v2)
{
    const GVector3 dir = *v2 - *v1;
    const float denom = D3DXPlaneDotNormal(p, &dir);
    if (denom == 0.0f) return nullptr;
    // t is the share of the way from v1 to v2. For the plane z = 3 and a line from z = 0 to z = 6
    // it is 3 / 6 = 0.5; below 0 or above 1 the point lies beyond the two ends.
    const float t = -D3DXPlaneDotCoord(p, v1) / denom;
    *out = *v1 + dir * t;
    return out;
}
