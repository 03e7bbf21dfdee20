// displacement_test.cpp: displacements of one element's unit loads, away from it and on it
#include "analysis/model_arrays.h"
#include "analysis/run_analysis.h"
#include "engine/engine.h"
#include "engine/image_terms.h"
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
        point_displacements();
        EXPECT_NEAR(model.disp_x[0], c.disp_x, 1e-9f);
        EXPECT_NEAR(model.disp_y[0], c.disp_y, 1e-9f);
    }
}

TEST_F(EngineTest, DisplacementsDoNotDependOnAPrecedingInfluenceBuild) {
    // The displacement kernel reuses the stress kernel's logarithms and angles only when they
    // belong to the very same points: results with reused and with fresh terms agree exactly.
    set_material(1000.0f, 0.25f);
    set_symmetry(1, 1);
    control.solver_sweeps = 30;
    control.pass_step = 0.3f;
    add_arc(0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 90.0f, 10);
    finish_uniform_model(5.0f, 10.0f);
    build_influence();
    solve_loads();
    for (int32_t pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(testing::Message() << "pass " << control.pass_no);
        build_influence();
        EXPECT_TRUE(image_terms_match());
        point_displacements();
        float reused_x[kMaxElements], reused_y[kMaxElements];
        for (int32_t i = 0; i < control.point_count; ++i) {
            reused_x[i] = model.disp_x[i];
            reused_y[i] = model.disp_y[i];
        }
        const float saved_x = model.point_x[3];
        model.point_x[3] += 0.25f;
        build_influence();  // terms for other points
        model.point_x[3] = saved_x;
        EXPECT_FALSE(image_terms_match());
        point_displacements();
        for (int32_t i = 0; i < control.point_count; ++i) {
            EXPECT_EQ(model.disp_x[i], reused_x[i]) << "point " << i + 1;
            EXPECT_EQ(model.disp_y[i], reused_y[i]) << "point " << i + 1;
        }
        advance_points();
    }
}
