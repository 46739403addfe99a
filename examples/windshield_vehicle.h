// A vehicle's windshield data run as the windshield-data example sets it up:
// the glass, its dark band, eye and wipers of windshield_glass.h, and the
// run's record filled from them. Vehicle frame = absolute frame, x rearward,
// y to the right, z up; millimetres, degrees.
#ifndef CARVELL_EXAMPLES_WINDSHIELD_VEHICLE_H
#define CARVELL_EXAMPLES_WINDSHIELD_VEHICLE_H

#include "hm_vd_ws.h"
#include "omvra.h"
#include "quillon.h"
#include "windshield_glass.h"

#include <vector>

namespace windshield_vehicle {

// The windshield-data run of a vehicle as a glazing engineer sets it up:
// the glass's faces, the dark band and the clear-vision offset, the FMVSS
// 104 / SAE J903 test areas A, B and C of the widest passenger-car class
// (left, right, up, down: A 18, 56, 10, 5 degrees; B 14, 53, 5, 3; C 10,
// 15, 5, 1), the tandem wipers and the flat pattern. The record points at
// the frame and the band, which outlive the run; it owns its faces
// (HM_VD_WS_release_windshield_data frees them).
inline void set_up_run(const Glass& g, tag_t windshield, std::vector<tag_t>& band, MTX4_t& frame,
                       ws_data_t& data) {
    const Vehicle& v = g.vehicle();
    HM_VD_WS_init_windshield_data(&data);
    data.vehicle_frame = &frame;
    hm_list_p_t faces = nullptr;
    HM_MODL_ask_body_faces(windshield, &faces);
    int face_count = 0;
    HM_MODL_ask_list_count(faces, &face_count);
    data.face_count = face_count;
    data.faces = static_cast<tag_t*>(SM_alloc(face_count * sizeof(tag_t)));
    for (int i = 0; i < face_count; ++i) HM_MODL_ask_list_item(faces, i, &data.faces[i]);
    HM_MODL_delete_list(&faces);
    data.dark_band_count = int(band.size());
    data.dark_band_curves = band.data();
    data.offset_distance = kClearVisionOffset;
    for (int i = 0; i < 3; ++i) data.eye_point[i] = v.eye[i];
    data.want_zone1 = data.want_zone2 = data.want_zone3 = true;
    const double areas[3][4] = {{18, 56, 10, 5}, {14, 53, 5, 3}, {10, 15, 5, 1}};
    for (int k = 0; k < 3; ++k)
        g.test_area_planes(areas[k][0], areas[k][1], areas[k][2], areas[k][3], data.zone_planes[k].zone_origins,
                           data.zone_planes[k].zone_normals);
    data.want_wiped_area = true;
    data.wiper_mode = 0;   // tandem: two wipers
    const Wiper* wipers[2] = {&v.driver_wiper, &v.passenger_wiper};
    for (int k = 0; k < 2; ++k) {
        const Point3 pivot = g.glass(wipers[k]->pivot_across, v.band / 2.0);
        for (int i = 0; i < 3; ++i) data.pivot[k][i] = pivot[i];
        data.arm_length[k] = wipers[k]->arm;
        data.blade_length[k] = wipers[k]->blade;
        // Angles about the glass normal from the -y side: 180 points to the
        // passenger side (+y), 90 up the glass.
        data.arm_angle[k] = 180.0;
        data.sweep_angle[k] = wipers[k]->sweep;
        data.blade_angle[k] = 0.0;
    }
    data.want_flat_pattern = true;
}

}  // namespace windshield_vehicle

#endif
