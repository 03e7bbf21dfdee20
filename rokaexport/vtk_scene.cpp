// vtk_scene.cpp: the result as VTK polygonal data, before it is written in either VTK format
#include "rokaexport/vtk_scene.h"

#include "rokaexport/point_rows.h"

namespace {
VtkArray real_array(const char *name, int32_t components) {
    return {name, components, false, {}, {}};
}

// Appends the values of one point to every array, in the order vtk_scene creates them.
void append_point(VtkScene &scene, const PointRow &row, bool assessed) {
    auto array = scene.arrays.begin();
    auto add = [&array](std::initializer_list<float> values) {
        array->values.insert(array->values.end(), values);
        ++array;
    };
    add({row.sigma1});
    add({row.sigma3});
    // The tensor row by row; nothing is known of the out-of-plane stress.
    add({row.sigma_xx, row.tau_xy, 0.0f, row.tau_xy, row.sigma_yy, 0.0f, 0.0f, 0.0f, 0.0f});
    add({row.ux, row.uy, 0.0f});
    add({row.sigma1_dir_x, row.sigma1_dir_y, 0.0f});
    if (assessed) add({row.strength_factor});
    (array++)->integers.push_back(row.pass);
    array->integers.push_back(row.element);
}
}  // namespace

VtkScene vtk_scene(const ResultSet &results) {
    const bool assessed = failure_assessed(results);
    VtkScene scene;
    scene.arrays = {real_array("sigma1", 1), real_array("sigma3", 1), real_array("stress", 9),
                    real_array("displacement", 3), real_array("sigma1_direction", 3)};
    if (assessed) scene.arrays.push_back(real_array("strength_factor", 1));
    scene.arrays.push_back({"pass", 1, true, {}, {}});
    scene.arrays.push_back({"element", 1, true, {}, {}});

    const std::vector<PointRow> points = point_rows(results);
    for (const PointRow &row : points) {
        scene.positions.insert(scene.positions.end(), {row.x, row.y});
        append_point(scene, row, assessed);
    }
    scene.vertex_count = static_cast<int32_t>(points.size());
    for (const ElementRow &element : element_rows(results)) {
        scene.positions.insert(scene.positions.end(),
                               {element.start_x, element.start_y, element.end_x, element.end_y});
        const PointRow &boundary = points[element.element - 1];
        append_point(scene, boundary, assessed);
        append_point(scene, boundary, assessed);
    }
    scene.line_count = results.element_count;
    return scene;
}
