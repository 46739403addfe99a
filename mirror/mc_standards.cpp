// Regional standards of mirror certification (region and standard texts,
// which rows take their eyes from the eyellipse or from ocular points, the
// back-angle correction and the 300 mm second-target width) and the ocular
// eye points.
#include "mirror_record.h"

#include <cmath>
#include <cstdio>

namespace carvell::mirror {
namespace {

struct StandardRow {
    const char* region;
    const char* standard;
};

// Inside mirrors (kind 0), rows 0 to 7.
const StandardRow kInsideRows[] = {
    {"USA/canada", "FMVSS 111 - CMVSS 111"},
    {"Europe", "2003/97/EC - ECE R46.02"},
    {"Japan", "Article 44/TRIAS 29/TRIAS 39"},
    {"Australia", "ADR 14/02"},
    {"Saudi Arabia / Gulf States", "SSA 770/771 - GS 421/422"},
    {"China", "GB 15084 - 1994"},
    {"Europe (M1/N1 & Class III Mirror) far", "2003/97/EC - ECE R46.02"},
    {"China", "GB 15084 - 1994"},
};

// Driver-side outside mirrors (kind 1), rows 0 to 7. "Superceded" is the
// wording users know.
const StandardRow kDriverRows[] = {
    {"USA/canada", "FMVSS 111 - CMVSS 111"},
    {"Europe", "71/127/EEC - ECE R46.01(Superceded)"},
    {"Japan", "Article 44/TRIAS 29/TRIAS 39"},
    {"Australia", "ADR 14/02"},
    {"Saudi Arabia / Gulf States", "SSA 770/771 - GS 421/422"},
    {"Europe (M1/N1 & Class III Mirror) near", "2003/97/EC - ECE R46.02"},
    {"Europe (M1/N1 & Class III Mirror) far", "2003/97/EC - ECE R46.02"},
    {"China", "GB 15084 - 1994"},
};

// Passenger-side outside mirrors (kind 2 and any other kind), rows 0 to 12.
const StandardRow kPassengerRows[] = {
    {"USA/canada", "FMVSS 111 - CMVSS 111"},
    {"Europe (M1/N1 only)", "71/127/EEC - ECE R46.01(Superceded)"},
    {"Europe (Not M1/N1)near", "71/127/EEC - ECE R46.01(Superceded)"},
    {"Europe (Not M1/N1) far", "71/127/EEC - ECE R46.01(Superceded)"},
    {"Japan", "Article 44/TRIAS 29/TRIAS 39"},
    {"Australia", "ADR 14/02"},
    {"Saudi Arabia / Gulf States near", "SSA 770/771 - GS 421/422"},
    {"Saudi Arabia / Gulf States far", "SSA 770/771 - GS 421/422"},
    {"Europe (M1/N1 & Class III Mirror) near", "2003/97/EC - ECE R46.02"},
    {"Europe (M1/N1 & Class III Mirror) far", "2003/97/EC - ECE R46.02"},
    {"China(M1/N1 only)", "GB 15084 - 1994"},
    {"China(Not M1/N1) near", "GB 15084 - 1994"},
    {"China(Not M1/N1) far", "GB 15084 - 1994"},
};

bool passenger_side(int kind) { return kind != 0 && kind != 1; }

// Ocular offsets (dx, dz) in millimetres for back-angle indices 5 to 40.
const int kOcularOffsets[36][2] = {
    {-186, 28}, {-177, 27}, {-167, 27}, {-157, 27}, {-147, 26}, {-137, 25}, {-128, 24}, {-118, 23},
    {-109, 22}, {-99, 21},  {-90, 20},  {-81, 18},  {-72, 17},  {-62, 15},  {-53, 13},  {-44, 11},
    {-35, 9},   {-26, 7},   {-18, 5},   {-9, 3},    {0, 0},     {9, -3},    {17, -5},   {26, -8},
    {34, -11},  {43, -14},  {51, -18},  {59, -21},  {67, -24},  {76, -28},  {84, -32},  {96, -35},
    {100, -39}, {108, -43}, {115, -48}, {123, -52},
};
constexpr int kFirstBackAngle = 5;
constexpr int kLastBackAngle = 40;

// Eye-point constants, millimetres and their inch values.
constexpr double kHalfEyeSeparation[2] = {32.5, 1.2795275590551183};
// Each of these pairs holds the millimetre value at index 0 and the inch value at index 1, picked
// by unit_index. For example, 635 mm divided by 25.4 mm per inch gives the 25 beside it.
constexpr double kOcularEyeHeight[2] = {635.0, 25.0};
constexpr double kPivotBehindEye[2] = {98.54, 3.879527559055118};
// Back-angle method: the pivot sits 35 mm behind, 20 mm outboard (away from
// the car's centre plane, on the reference point's side) and 627 mm above
// the corrected reference point; the eyes sqrt(9759.75) mm ahead of it.
constexpr double kBackAnglePivotX = 35.0;
// The 20 mm is applied with a side sign in ocular_points_by_back_angle, so the pivot always moves
// away from y = 0 on the reference point's side.
constexpr double kBackAnglePivotY = 20.0;
constexpr double kBackAnglePivotZ = 627.0;
// The square root is about 98.79 mm. It is taken at run time and then scaled by the unit factor.
constexpr double kBackAngleEyeAheadSquared = 9759.75;

// Any units value other than 1, including 0 or a bad value, counts as millimetres.
int unit_index(int units) { return units == 1 ? 1 : 0; }

void set(double out[3], double x, double y, double z) {
    out[0] = x;
    out[1] = y;
    out[2] = z;
}

// snprintf cuts longer texts to MC_NAME_SIZE - 1 characters and always ends them with a
// terminator.
void write_text(char out[MC_NAME_SIZE], const char* text) { std::snprintf(out, MC_NAME_SIZE, "%s", text); }

}  // namespace

// Both outputs are cleared first, so a row outside the selected table leaves two empty texts. The
// counts of 13 and 8 match the sizes of the passenger table and of the other two tables.
void name_region_and_standard(int kind, int row, char region[MC_NAME_SIZE], char standard[MC_NAME_SIZE]) {
    region[0] = '\0';
    standard[0] = '\0';
    const StandardRow* rows = kind == 0 ? kInsideRows : kind == 1 ? kDriverRows : kPassengerRows;
    const int count = passenger_side(kind) ? 13 : 8;
    if (row < 0 || row >= count) return;
    write_text(region, rows[row].region);
    write_text(standard, rows[row].standard);
}

// Returns 0 for rows whose eyes come from the eyellipse and 1 for ocular rows. The process run
// moves eyellipse conics only for 0, and ocular_eye_point_stage runs only for 1. For example,
// passenger row 5 gives 0, while driver row 5 gives 1.
int eye_method(int kind, int row) {
    if (passenger_side(kind)) return row == 0 || row == 5 ? 0 : 1;
    return row == 0 || row == 3 ? 0 : 1;
}

// Only ocular rows can use the table. For example, inside row 1 is ocular and listed, so it gives
// true. Inside row 3 is also ocular but not listed, so it gets plain ocular points.
bool uses_back_angle_table(int kind, int row) {
    if (eye_method(kind, row) == 0) return false;
    if (kind == 0) return row == 1 || row == 5;
    if (kind == 1) return row >= 5 && row <= 7;
    return row >= 8 && row <= 12;
}

// Only driver row 2 and passenger row 4 get a width: 300 mm, or 300 / 25.4 ≈ 11.811 in. Every
// other row returns 0.
double second_target_width(int kind, int row, int units) {
    const bool japanese = (kind == 1 && row == 2) || (passenger_side(kind) && row == 4);
    if (!japanese) return 0.0;
    return units == 1 ? 11.811023622047244 : 300.0;
}

// The index is shifted by kFirstBackAngle, so 5 reads table row 0 and 25 reads row 20, giving (0,
// 0). Indices below 5 or above 40 give no offset rather than reading past the table.
void ocular_offset(int back_angle_index, double* dx, double* dz) {
    if (back_angle_index < kFirstBackAngle || back_angle_index > kLastBackAngle) {
        *dx = 0.0;
        *dz = 0.0;
        return;
    }
    *dx = kOcularOffsets[back_angle_index - kFirstBackAngle][0];
    *dz = kOcularOffsets[back_angle_index - kFirstBackAngle][1];
}

// Index 0 adds nothing. Every index above 4, and every negative index, falls to -48.
double ocular_adjustment(int adjustment_index) {
    switch (adjustment_index) {
        case 0: return 0.0;
        case 1: return -13.0;
        case 2: return -22.0;
        case 3: return -32.0;
        case 4: return -42.0;
        default: return -48.0;
    }
}

EyePoints ocular_points_by_back_angle(const double reference[3], int back_angle_index, int adjustment_index,
                                      int units) {
    // The table offsets, the adjustment and the pivot constants are millimetres, so f scales their
    // sums. The reference point itself is already in the run's units and is not scaled.
    const double f = units == 1 ? kInchPerMm : 1.0;
    double dx = 0.0;
    double dz = 0.0;
    ocular_offset(back_angle_index, &dx, &dz);
    // side is +1 when the reference lies on y ≤ 0, so there the pivot y becomes reference y -
    // 20·f. For example, a reference y of -370 mm gives -390.
    const double side = reference[1] <= 0.0 ? 1.0 : -1.0;
    EyePoints eyes{};
    set(eyes.pivot, reference[0] + (dx + ocular_adjustment(adjustment_index) + kBackAnglePivotX) * f,
        reference[1] - kBackAnglePivotY * side * f, reference[2] + (dz + kBackAnglePivotZ) * f);
    // A worked case in millimetres with index 25 and adjustment 0: the pivot is at reference x +
    // 35 and reference z + 627. All three eyes sit at x = reference x + 35 - 98.79, at the pivot's
    // height.
    const double ahead = std::sqrt(kBackAngleEyeAheadSquared) * f;
    // The half separation is taken from its unit pair, not multiplied by f.
    const double half = kHalfEyeSeparation[unit_index(units)];
    const double x = eyes.pivot[0] - ahead;
    set(eyes.left, x, eyes.pivot[1] - half, eyes.pivot[2]);
    set(eyes.mid, x, eyes.pivot[1], eyes.pivot[2]);
    set(eyes.right, x, eyes.pivot[1] + half, eyes.pivot[2]);
    return eyes;
}

EyePoints plain_ocular_points(const double reference[3], int units) {
    const int u = unit_index(units);
    // Plain ocular points put all three eyes 635 mm (25 in) above the reference point. They are
    // spread across y about the reference, with the pivot 98.54 mm further along +x at the same
    // height.
    const double z = reference[2] + kOcularEyeHeight[u];
    EyePoints eyes{};
    set(eyes.left, reference[0], reference[1] - kHalfEyeSeparation[u], z);
    set(eyes.mid, reference[0], reference[1], z);
    set(eyes.right, reference[0], reference[1] + kHalfEyeSeparation[u], z);
    set(eyes.pivot, reference[0] + kPivotBehindEye[u], reference[1], z);
    return eyes;
}

int ocular_eye_point_stage(mc_data_s* data) {
    // Returns -1 unless the eye method is ocular and some result block exists.
    if (!data || data->eye_method != 1) return -1;
    const EyePoints eyes = uses_back_angle_table(data->mirror_kind, data->standard_row)
                               ? ocular_points_by_back_angle(data->eye_reference_point, data->ocular_back_angle_index,
                                                             data->ocular_adjustment_index, data->units)
                               : plain_ocular_points(data->eye_reference_point, data->units);
    double* left = nullptr;
    double* mid = nullptr;
    double* right = nullptr;
    double* pivot = nullptr;
    // The inside block is checked first, so if both blocks exist only the inside one is filled.
    // The mid eye is also copied into the record's own mid_eye_point.
    if (data->inside) {
        left = data->inside->left_eye, mid = data->inside->mid_eye, right = data->inside->right_eye;
        pivot = data->inside->pivot;
    } else if (data->outside) {
        left = data->outside->left_eye, mid = data->outside->mid_eye, right = data->outside->right_eye;
        pivot = data->outside->pivot;
    } else {
        return -1;
    }
    for (int i = 0; i < 3; ++i) {
        left[i] = eyes.left[i];
        mid[i] = eyes.mid[i];
        right[i] = eyes.right[i];
        pivot[i] = eyes.pivot[i];
        data->mid_eye_point[i] = eyes.mid[i];
    }
    return 0;
}

}  // namespace carvell::mirror
