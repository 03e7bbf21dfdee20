// displacement_test.cpp: displacements of one element's unit loads, away from it and on it
#include "analysis/model_arrays.h"
#include "analysis/pass_routines.h"
#include "analysis/run_analysis.h"
#include "tests/engine/engine_fixture.h"

TEST_F(EngineTest, SingleElementUnitLoadDisplacements) {
    // One element from (-1, 0) to (1, 0), E = 1000, nu = 0.25; (2, 1) at a later pass, or the
    // element's own midpoint at pass 0 through the self term.
    struct Case {
        int32_t pass_no;
        float x, y, load_shear, load_normal, disp_x, disp_y;
    };
    const Case cases[] = {
        {1, 2.0f, 1.0f, 1.0f, 0.0f, 4.78201e-4f, -1.06729e-4f},
        {1, 2.0f, 1.0f, 0.0f, 1.0f, -1.06729e-4f, 6.20473e-4f},
        {0, 0.0f, 0.0f, 1.0f, 0.0f, -5.30391e-4f, 0.0f},
        {0, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, -2.65217e-4f},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "pass " << c.pass_no << " loads " << c.load_shear << ", " << c.load_normal);
        reset_blocks();
        set_material(1000.0f, 0.25f);
        set_symmetry(0, 0);
        add_line(-1.0f, 0.0f, 1.0f, 0.0f, 1);
        finish_uniform_model(0.0f, 0.0f);
        control.pass_no = c.pass_no;
        model.point_x[0] = c.x;
        model.point_y[0] = c.y;
        model.load_shear[0] = c.load_shear;
        model.load_normal[0] = c.load_normal;
        build_influence();  // the terms the displacements of the pass use
        point_displacements();
        EXPECT_NEAR(model.disp_x[0], c.disp_x, 1e-9f);
        EXPECT_NEAR(model.disp_y[0], c.disp_y, 1e-9f);
    }
}
