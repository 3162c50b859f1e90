// The engine's maths value types (vectors, matrix, quaternion, plane, colour) and the
// Direct3D-style maths functions that cameras, physics, rendering and the HUD call.
//
// Conventions, as in Direct3D: row vectors multiplied from the left (v' = v * M); the last
// matrix row holds the translation; the product A * B applies A first, then B. Angles are
// radians; rotations are left-handed (a positive angle about +z turns +x towards +y).
// Every function that writes through an output pointer allows that output to be one of
// its inputs.
#pragma once
#include <cstdint>

namespace ZUN {

struct GMatrix;

struct GVector2 {
    float x = 0.0f, y = 0.0f;

    GVector2& Construct(float ax, float ay) { return Set(ax, ay); }
    GVector2& Set(float ax, float ay)
    {
        x = ax;
        y = ay;
        return *this;
    }
    GVector2& Assign(const GVector2& o) { return Set(o.x, o.y); }
    GVector2& Add(GVector2& out, const GVector2& o) const;
    GVector2& Subtract(GVector2& out, const GVector2& o) const;
    GVector2& AddInPlace(const GVector2& o);
    GVector2& Scale(GVector2& out, float s) const;
    // Component-wise product.
    GVector2& MultiplyInPlace(const GVector2& o);
    float Length() const;
    float Dot(const GVector2& o) const { return x * o.x + y * o.y; }
    // Exact comparison: a NaN component makes it false.
    bool Equals(const GVector2& o) const { return x == o.x && y == o.y; }

    static const GVector2 ZERO;
    static const GVector2 UNIT;
};

struct GVector3 {
    float x = 0.0f, y = 0.0f, z = 0.0f;

    GVector3& Construct(float ax, float ay, float az) { return Set(ax, ay, az); }
    GVector3& Set(float ax, float ay, float az)
    {
        x = ax;
        y = ay;
        z = az;
        return *this;
    }
    GVector3& Assign(const GVector3& o) { return Set(o.x, o.y, o.z); }
    GVector3& Add(GVector3& out, const GVector3& o) const;
    GVector3& Subtract(GVector3& out, const GVector3& o) const;
    GVector3& Scale(GVector3& out, float s) const;
    GVector3& ScaleInPlace(float s);
    // Multiplies by the reciprocal, taken once as a float.
    GVector3& Divide(GVector3& out, float d) const;
    GVector3& DivideInPlace(float d);
    GVector3& Cross(GVector3& out, const GVector3& o) const;
    float Dot(const GVector3& o) const { return x * o.x + y * o.y + z * o.z; }
    float Length() const;
    float LengthSq() const { return Dot(*this); }
    // Scales to unit length; the caller makes sure the vector is not zero.
    GVector3& Normalize();
    // Direction times the matrix's upper 3x3 (no translation); out may be this vector. In
    // line (below GMatrix): the cars' frames take it many times a substep.
    inline GVector3& TransformNormal(GVector3& out, const GMatrix& m) const;
    GVector3& TransformNormalInPlace(const GMatrix& m) { return TransformNormal(*this, m); }
    // Point times the matrix, divided by the resulting w.
    GVector3& TransformCoord(GVector3& out, const GMatrix& m) const;
    GVector3& TransformCoordInPlace(const GMatrix& m);
    bool Equals(const GVector3& o) const { return x == o.x && y == o.y && z == o.z; }

    static const GVector3 ZERO;
    static const GVector3 UNIT;
};

struct GVector4 {
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 0.0f;

    GVector4& Construct(float ax, float ay, float az, float aw)
    {
        x = ax;
        y = ay;
        z = az;
        w = aw;
        return *this;
    }
    bool Equals(const GVector4& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }

    static const GVector4 ZERO;
    static const GVector4 UNIT;
};

// Rotation quaternion (x, y, z) vector part, w scalar part; (0, 0, 0, 1) is no rotation.
struct GQuaternion {
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 0.0f;

    bool Equals(const GQuaternion& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }

    static const GQuaternion IDENTITY;
};

// Plane a*x + b*y + c*z + d = 0; (a, b, c) is the normal.
struct GPlane {
    float a = 0.0f, b = 0.0f, c = 0.0f, d = 0.0f;
};

// 4 x 4 floats, row-major: m[row][column]; row 3 is the translation.
struct GMatrix {
    float m[4][4] = {};

    float GetElement(int row, int column) const { return m[row][column]; }
    float* GetElementAddress(int row, int column) { return &m[row][column]; }
    const float* GetElementAddress(int row, int column) const { return &m[row][column]; }
    float& operator()(int row, int column) { return m[row][column]; }
    float operator()(int row, int column) const { return m[row][column]; }

    GMatrix& SetIdentity();
    // The first two translation elements.
    GMatrix& SetTranslationXY(const GVector2& v);
    GMatrix& SetTranslation(const GVector3& v);
    // out = a * b (a first, then b); out may be a or b.
    static GMatrix& Multiply(GMatrix& out, const GMatrix& a, const GMatrix& b);
    // Rotation about z, replacing the whole matrix.
    GMatrix& RotationZ(float angle);
    bool Equals(const GMatrix& o) const;

    // Axis rows and whole-matrix set-ups (MatrixAxes.cpp).
    void SetXAxis(const GVector3& v);
    void SetYAxis(const GVector3& v);
    void SetZAxis(const GVector3& v);
    // Rows 0 to 2 take the axes, row 3 the position; the fourth column becomes (0, 0, 0, 1).
    void SetAxes(const GVector3& x, const GVector3& y, const GVector3& z, const GVector3& position);
    // z towards the target, x = up x z (both unit), y = z x x. A target on the position or
    // an up along the view has no such frame: the matrix is left as it was.
    void SetLookAt(const GVector3& position, const GVector3& target, const GVector3& up);
    GMatrix& SetIdentityB();
    // Row by row from row 0.
    GMatrix& SetElements(float m00, float m01, float m02, float m03, float m10, float m11, float m12, float m13,
                         float m20, float m21, float m22, float m23, float m30, float m31, float m32, float m33);
    // Scaling, then rotation, then translation, all about the origin.
    void MakeTransformation(const GVector3& scale, const GQuaternion& rotation, const GVector3& translation);
    // Scale (negative in all three for a mirroring matrix), rotation and translation; any
    // output may be null. A matrix whose determinant lies within +-1e-8 gives the scale
    // (0, 0, 0) and no rotation.
    void Decompose(GVector3* scale, GQuaternion* rotation, GVector3* translation) const;
    // Mirror in the plane (a, b, c, d) (normalised): rows (1-2a², -2ab, -2ac, 0) ... and
    // (-2ad, -2bd, -2cd, 1), each element worked in double and rounded once.
    GMatrix& SetReflection(const GPlane& plane);

    static const GMatrix IDENTITY;
};

// Packed 32-bit colour; bytes in memory in the order blue, green, red, alpha, so the packed
// word has alpha in its highest byte (0xAARRGGBB).
struct GColor {
    uint8_t b = 0, g = 0, r = 0, a = 0;

    static constexpr GColor FromARGB(uint32_t argb)
    {
        return GColor{static_cast<uint8_t>(argb), static_cast<uint8_t>(argb >> 8),
                      static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 24)};
    }
    constexpr uint32_t ToARGB() const
    {
        return static_cast<uint32_t>(b) | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(r) << 16 |
               static_cast<uint32_t>(a) << 24;
    }
    constexpr bool operator==(const GColor& o) const { return ToARGB() == o.ToARGB(); }
};

inline constexpr GVector2 GVector2::ZERO{0.0f, 0.0f};
inline constexpr GVector2 GVector2::UNIT{1.0f, 1.0f};
inline constexpr GVector3 GVector3::ZERO{0.0f, 0.0f, 0.0f};
inline constexpr GVector3 GVector3::UNIT{1.0f, 1.0f, 1.0f};
inline constexpr GVector4 GVector4::ZERO{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr GVector4 GVector4::UNIT{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr GQuaternion GQuaternion::IDENTITY{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr GMatrix GMatrix::IDENTITY{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};

inline GVector3& GVector3::TransformNormal(GVector3& out, const GMatrix& matrix) const
{
    const auto& e = matrix.m;
    const float vx = x, vy = y, vz = z;
    out.x = vx * e[0][0] + vy * e[1][0] + vz * e[2][0];
    out.y = vx * e[0][1] + vy * e[1][1] + vz * e[2][1];
    out.z = vx * e[0][2] + vy * e[1][2] + vz * e[2][2];
    return out;
}

// Value arithmetic for code that reads better with operators.
constexpr GVector2 operator+(const GVector2& p, const GVector2& q) { return {p.x + q.x, p.y + q.y}; }
constexpr GVector2 operator-(const GVector2& p, const GVector2& q) { return {p.x - q.x, p.y - q.y}; }
constexpr GVector2 operator*(const GVector2& p, float s) { return {p.x * s, p.y * s}; }
constexpr GVector2 operator*(float s, const GVector2& p) { return {p.x * s, p.y * s}; }
constexpr GVector2 operator-(const GVector2& p) { return {-p.x, -p.y}; }
constexpr GVector3 operator+(const GVector3& p, const GVector3& q) { return {p.x + q.x, p.y + q.y, p.z + q.z}; }
constexpr GVector3 operator-(const GVector3& p, const GVector3& q) { return {p.x - q.x, p.y - q.y, p.z - q.z}; }
constexpr GVector3 operator*(const GVector3& p, float s) { return {p.x * s, p.y * s, p.z * s}; }
constexpr GVector3 operator*(float s, const GVector3& p) { return {p.x * s, p.y * s, p.z * s}; }
constexpr GVector3 operator-(const GVector3& p) { return {-p.x, -p.y, -p.z}; }
constexpr GVector4 operator+(const GVector4& p, const GVector4& q)
{
    return {p.x + q.x, p.y + q.y, p.z + q.z, p.w + q.w};
}
constexpr GVector4 operator-(const GVector4& p, const GVector4& q)
{
    return {p.x - q.x, p.y - q.y, p.z - q.z, p.w - q.w};
}
constexpr GVector4 operator*(const GVector4& p, float s) { return {p.x * s, p.y * s, p.z * s, p.w * s}; }
inline GVector3& operator+=(GVector3& p, const GVector3& q) { return p = p + q; }
inline GVector3& operator-=(GVector3& p, const GVector3& q) { return p = p - q; }
inline GVector3& operator*=(GVector3& p, float s) { return p = p * s; }
inline GVector2& operator+=(GVector2& p, const GVector2& q) { return p = p + q; }
inline GVector2& operator-=(GVector2& p, const GVector2& q) { return p = p - q; }
// Exact component comparison (NaN never equal).
constexpr bool operator==(const GVector2& p, const GVector2& q) { return p.x == q.x && p.y == q.y; }
constexpr bool operator==(const GVector3& p, const GVector3& q) { return p.x == q.x && p.y == q.y && p.z == q.z; }
constexpr bool operator==(const GVector4& p, const GVector4& q)
{
    return p.x == q.x && p.y == q.y && p.z == q.z && p.w == q.w;
}
// Matrix product, a first then b.
GMatrix operator*(const GMatrix& a, const GMatrix& b);

} // namespace ZUN

// The Direct3D extension names of the same types, for code written against them.
using D3DXVECTOR2 = ZUN::GVector2;
using D3DXVECTOR3 = ZUN::GVector3;
using D3DXVECTOR4 = ZUN::GVector4;
using D3DXQUATERNION = ZUN::GQuaternion;
using D3DXPLANE = ZUN::GPlane;
using D3DXMATRIX = ZUN::GMatrix;

// --- Vectors ---
float D3DXVec2Length(const D3DXVECTOR2* v);
float D3DXVec2Dot(const D3DXVECTOR2* a, const D3DXVECTOR2* b);
D3DXVECTOR2* D3DXVec2Normalize(D3DXVECTOR2* out, const D3DXVECTOR2* v);
D3DXVECTOR2* D3DXVec2Lerp(D3DXVECTOR2* out, const D3DXVECTOR2* a, const D3DXVECTOR2* b, float t);
// Point (x, y, 0, 1) times the matrix, divided by w.
D3DXVECTOR2* D3DXVec2TransformCoord(D3DXVECTOR2* out, const D3DXVECTOR2* v, const D3DXMATRIX* m);

float D3DXVec3Length(const D3DXVECTOR3* v);
float D3DXVec3LengthSq(const D3DXVECTOR3* v);
float D3DXVec3Dot(const D3DXVECTOR3* a, const D3DXVECTOR3* b);
D3DXVECTOR3* D3DXVec3Cross(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b);
D3DXVECTOR3* D3DXVec3Add(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b);
D3DXVECTOR3* D3DXVec3Subtract(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b);
D3DXVECTOR3* D3DXVec3Scale(D3DXVECTOR3* out, const D3DXVECTOR3* v, float s);
// A zero vector normalises to zero.
D3DXVECTOR3* D3DXVec3Normalize(D3DXVECTOR3* out, const D3DXVECTOR3* v);
D3DXVECTOR3* D3DXVec3Lerp(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b, float t);
// Point (x, y, z, 1) times the matrix, divided by the resulting w.
D3DXVECTOR3* D3DXVec3TransformCoord(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m);
// Direction (x, y, z, 0) times the matrix: rotation and scale only.
D3DXVECTOR3* D3DXVec3TransformNormal(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m);
// Point (x, y, z, 1) times the matrix, keeping w.
D3DXVECTOR4* D3DXVec3Transform(D3DXVECTOR4* out, const D3DXVECTOR3* v, const D3DXMATRIX* m);

float D3DXVec4Dot(const D3DXVECTOR4* a, const D3DXVECTOR4* b);
float D3DXVec4Length(const D3DXVECTOR4* v);
D3DXVECTOR4* D3DXVec4Normalize(D3DXVECTOR4* out, const D3DXVECTOR4* v);
D3DXVECTOR4* D3DXVec4Lerp(D3DXVECTOR4* out, const D3DXVECTOR4* a, const D3DXVECTOR4* b, float t);
D3DXVECTOR4* D3DXVec4Transform(D3DXVECTOR4* out, const D3DXVECTOR4* v, const D3DXMATRIX* m);

// --- Matrices ---
D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* out);
bool D3DXMatrixIsIdentity(const D3DXMATRIX* m);
// out = a * b: a applied first, then b.
D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX* a, const D3DXMATRIX* b);
D3DXMATRIX* D3DXMatrixTranspose(D3DXMATRIX* out, const D3DXMATRIX* m);
float D3DXMatrixDeterminant(const D3DXMATRIX* m);
// Returns null (and leaves out untouched) when the matrix has no inverse (determinant 0).
// The determinant is stored through determinant when that is not null.
D3DXMATRIX* D3DXMatrixInverse(D3DXMATRIX* out, float* determinant, const D3DXMATRIX* m);
D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* out, float x, float y, float z);
D3DXMATRIX* D3DXMatrixScaling(D3DXMATRIX* out, float sx, float sy, float sz);
D3DXMATRIX* D3DXMatrixRotationX(D3DXMATRIX* out, float angle);
D3DXMATRIX* D3DXMatrixRotationY(D3DXMATRIX* out, float angle);
D3DXMATRIX* D3DXMatrixRotationZ(D3DXMATRIX* out, float angle);
// Rotation about an axis through the origin (the axis need not be unit length).
D3DXMATRIX* D3DXMatrixRotationAxis(D3DXMATRIX* out, const D3DXVECTOR3* axis, float angle);
// Roll about z first, then pitch about x, then yaw about y.
D3DXMATRIX* D3DXMatrixRotationYawPitchRoll(D3DXMATRIX* out, float yaw, float pitch, float roll);
D3DXMATRIX* D3DXMatrixRotationQuaternion(D3DXMATRIX* out, const D3DXQUATERNION* q);
// Scaling (about scalingCenter, along the axes turned by scalingRotation), then rotation
// about rotationCenter, then translation. Any argument may be null: no such step.
D3DXMATRIX* D3DXMatrixTransformation(D3DXMATRIX* out, const D3DXVECTOR3* scalingCenter,
                                     const D3DXQUATERNION* scalingRotation, const D3DXVECTOR3* scaling,
                                     const D3DXVECTOR3* rotationCenter, const D3DXQUATERNION* rotation,
                                     const D3DXVECTOR3* translation);
// Left-handed view matrix: the eye looks along +z of view space.
D3DXMATRIX* D3DXMatrixLookAtLH(D3DXMATRIX* out, const D3DXVECTOR3* eye, const D3DXVECTOR3* at,
                               const D3DXVECTOR3* up);
// Left-handed projections to depth 0..1.
D3DXMATRIX* D3DXMatrixPerspectiveFovLH(D3DXMATRIX* out, float fovY, float aspect, float zNear, float zFar);
D3DXMATRIX* D3DXMatrixOrthoLH(D3DXMATRIX* out, float width, float height, float zNear, float zFar);
D3DXMATRIX* D3DXMatrixOrthoOffCenterLH(D3DXMATRIX* out, float left, float right, float bottom, float top,
                                       float zNear, float zFar);

// --- Quaternions ---
D3DXQUATERNION* D3DXQuaternionIdentity(D3DXQUATERNION* out);
float D3DXQuaternionDot(const D3DXQUATERNION* a, const D3DXQUATERNION* b);
float D3DXQuaternionLength(const D3DXQUATERNION* q);
D3DXQUATERNION* D3DXQuaternionNormalize(D3DXQUATERNION* out, const D3DXQUATERNION* q);
D3DXQUATERNION* D3DXQuaternionConjugate(D3DXQUATERNION* out, const D3DXQUATERNION* q);
// The product whose rotation is that of a followed by that of b, matching
// D3DXMatrixRotationQuaternion(a) * D3DXMatrixRotationQuaternion(b).
D3DXQUATERNION* D3DXQuaternionMultiply(D3DXQUATERNION* out, const D3DXQUATERNION* a, const D3DXQUATERNION* b);
D3DXQUATERNION* D3DXQuaternionRotationAxis(D3DXQUATERNION* out, const D3DXVECTOR3* axis, float angle);
// The same rotation as D3DXMatrixRotationYawPitchRoll.
D3DXQUATERNION* D3DXQuaternionRotationYawPitchRoll(D3DXQUATERNION* out, float yaw, float pitch, float roll);
// The yaw-pitch-roll quaternion with its x and y components exchanged, the order the
// renderer's and the driver body's angle conventions expect; returns out.
ZUN::GQuaternion& MakeQuaternionYawPitchRoll(ZUN::GQuaternion& out, float yaw, float pitch, float roll);
// Rotation of the matrix's upper 3x3, which must be orthonormal.
D3DXQUATERNION* D3DXQuaternionRotationMatrix(D3DXQUATERNION* out, const D3DXMATRIX* m);
// Spherical interpolation from a (t = 0) to b (t = 1), along the shorter arc.
D3DXQUATERNION* D3DXQuaternionSlerp(D3DXQUATERNION* out, const D3DXQUATERNION* a, const D3DXQUATERNION* b,
                                    float t);

// --- Planes ---
float D3DXPlaneDot(const D3DXPLANE* p, const D3DXVECTOR4* v);
// Signed distance term a*x + b*y + c*z + d of a point (a true distance for a normalised plane).
float D3DXPlaneDotCoord(const D3DXPLANE* p, const D3DXVECTOR3* v);
float D3DXPlaneDotNormal(const D3DXPLANE* p, const D3DXVECTOR3* v);
D3DXPLANE* D3DXPlaneNormalize(D3DXPLANE* out, const D3DXPLANE* p);
D3DXPLANE* D3DXPlaneFromPointNormal(D3DXPLANE* out, const D3DXVECTOR3* point, const D3DXVECTOR3* normal);
// Plane through three points with the unit normal (v2 - v1) x (v3 - v1).
D3DXPLANE* D3DXPlaneFromPoints(D3DXPLANE* out, const D3DXVECTOR3* v1, const D3DXVECTOR3* v2,
                               const D3DXVECTOR3* v3);
// The plane as a row vector (a, b, c, d) times m; to move a plane by a point transform T,
// pass the transpose of T's inverse.
D3DXPLANE* D3DXPlaneTransform(D3DXPLANE* out, const D3DXPLANE* p, const D3DXMATRIX* m);
// Where the line through v1 and v2 meets the plane; null when the line is parallel to it.
D3DXVECTOR3* D3DXPlaneIntersectLine(D3DXVECTOR3* out, const D3DXPLANE* p, const D3DXVECTOR3* v1,
                                    const D3DXVECTOR3* v2);
