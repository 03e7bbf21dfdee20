// rokaexport_test.cpp: the program end to end: refusals, output replacement, format choice
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "tests/export/export_support.h"
#include "tests/support/result_files.h"

namespace {
using Export = ExportTest;

// The path goes into shell command lines without quotes of its own, and in some tests inside
// single quotes, so it must hold no blanks or quote characters.
const std::string kProgram = ROKAEXPORT_PATH;

// The bytes come as int because values above 0x7F, such as 0x82, would be a narrowing error in a
// list of signed char. Appending one at a time also keeps zero bytes, at which a C string would
// end.
std::string bytes_text(std::initializer_list<int> bytes) {
    std::string text;
    for (int byte : bytes) text += static_cast<char>(byte);
    return text;
}

// A sample file with the last `drop` bytes cut off.
void cut_file(const std::string &path, size_t drop) {
    // Six elements and passes 0 to 2 give three point records. Dropping 1 byte takes off only the
    // end marker, while dropping 6 reaches back into the third point record.
    write_result_set(path, sample_results(6, 2, true));
    std::string text = file_text(path);
    // `drop` must not exceed the file size: the unsigned difference would wrap round and substr
    // would then keep the whole text.
    write_text_file(path, text.substr(0, text.size() - drop));
}

// A sample file whose header claims other counts than its records hold.
void relabelled_file(const std::string &path, int32_t last_pass, int32_t element_count) {
    ResultSet results = sample_results(2, 1, true);
    results.last_pass = last_pass;
    results.element_count = element_count;
    write_result_set(path, results);
}

// A sample file of 3 passes with one value of the second pass's second point replaced.
void damaged_value(const std::string &path, float PointValues::*field, float value) {
    ResultSet results = sample_results(2, 2, true);
    results.points[3].*field = value;
    write_result_set(path, results);
}
}  // namespace

// Every refusal of the loader: one line naming the file and the fault, a non-zero status and
// no output file, neither a new one nor a change to an old one.
TEST_F(Export, DamagedFilesAreRefusedWithoutOutput) {
    const struct {
        const char *name;
        std::function<void(const std::string &)> make;
        const char *detail;
    } cases[] = {
        {"missing", [](const std::string &) {}, "there is no result file of this name"},
        {"empty", [](const std::string &p) { write_text_file(p, ""); }, "the file is empty"},
        {"a directory", [](const std::string &p) { std::filesystem::create_directory(p); },
         "Is a directory"},
        {"wrong first byte",
         [](const std::string &p) {
             write_text_file(p, bytes_text({0x4C, 0x82}));
         },
         "the first byte does not start a result file"},
        {"header only",
         [](const std::string &p) {
             write_text_file(p, bytes_text({0x4B, 8, 0, 0, 0, 0, 1, 0, 0, 0, 8, 0x82}));
         },
         "element record: the file ends before all records were read"},
        {"cut inside the last point record", [](const std::string &p) { cut_file(p, 6); },
         "point record 3 of 3: the file is cut short inside a record"},
        {"end marker missing", [](const std::string &p) { cut_file(p, 1); },
         "the file ends without the end byte after the last point record"},
        {"a byte after the end marker",
         [](const std::string &p) {
             write_result_set(p, sample_results(2, 1, true));
             write_text_file(p, file_text(p) + bytes_text({0x82}));
         },
         "bytes follow the end byte"},
        {"a point record more than the header counts",
         [](const std::string &p) { relabelled_file(p, 0, 2); },
         "a record follows the last point record that the run header counts"},
        {"long element record", [](const std::string &p) { relabelled_file(p, 1, 1); },
         "element record: a record holds more values than the run header counts"},
        {"long point record",
         [](const std::string &p) { write_custom_file(p, 1, 2, 2, 2, 2 * 9 + 1); },
         "point record 1 of 2: a record holds more values than the run header counts"},
        {"NaN in a point record",
         [](const std::string &p) { damaged_value(p, &PointValues::stress_3, NAN); },
         "point record 2 of 3, point 2: stress_3 is NaN"},
        {"infinity in a point record",
         [](const std::string &p) { damaged_value(p, &PointValues::disp_y, -INFINITY); },
         "point record 2 of 3, point 2: disp_y is infinite"},
        {"infinity in the element record",
         [](const std::string &p) {
             ResultSet results = sample_results(2, 2, true);
             results.elements[1].norm_x = INFINITY;
             write_result_set(p, results);
         },
         "element record, element 2: norm_x is infinite"},
        // Finite stored values whose derived ones overflow 32-bit reals would be written as inf.
        {"a displacement beyond the range of 32-bit reals",
         [](const std::string &p) {
             ResultSet results = sample_results(2, 2, true);
             results.points[3].disp_x = results.points[3].disp_y = 3e38f;
             write_result_set(p, results);
         },
         "point record 2 of 3, point 2: u is beyond the range of 32-bit reals"},
        {"a point further from its midpoint than 32-bit reals reach",
         [](const std::string &p) {
             ResultSet results = sample_results(2, 2, true);
             results.points[0].point_x = -3e38f;
             results.points[4].point_x = 3e38f;
             write_result_set(p, results);
         },
         "point record 3 of 3, point 1: distance is beyond the range of 32-bit reals"},
        {"an element whose end is beyond the range of 32-bit reals",
         [](const std::string &p) {
             ResultSet results = sample_results(2, 2, true);
             results.points[1].point_x = 3e38f;
             results.elements[1] = {1e38f, 1.0f, 0.0f};
             write_result_set(p, results);
         },
         "element record, element 2: end_x is beyond the range of 32-bit reals"},
        {"a point record missing", [](const std::string &p) { relabelled_file(p, 2, 2); },
         "point record 3 of 3: the file ends before all records were read"},
        {"length byte 0x83",
         [](const std::string &p) {
             write_text_file(p, bytes_text({0x4B, 8, 0, 0, 0, 0, 1, 0, 0, 0, 8, 0x83, 0x83}));
         },
         "element record: a byte outside the record framing"},
        {"short element record", [](const std::string &p) { relabelled_file(p, 1, 3); },
         "element record: a record holds fewer values than expected"},
        {"negative last pass", [](const std::string &p) { relabelled_file(p, -1, 2); },
         "run header: negative count (last pass -1, element count 2)"},
        {"negative element count", [](const std::string &p) { relabelled_file(p, 1, -2); },
         "run header: negative count (last pass 1, element count -2)"},
        {"51 elements",
         [](const std::string &p) { write_result_set(p, sample_results(51, 0, true)); },
         "run header: 51 elements, more than the 50 a model can have"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all("in.res");
        c.make("in.res");
        write_text_file("old.csv", "kept\n");
        for (const std::string output : {"old.csv", "new.json"}) {
            const RunResult run = run_command(kProgram + " in.res -o " + output);
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.err, "rokaexport: in.res: " + std::string(c.detail) + "\n");
            EXPECT_EQ(run.out, "");
        }
        EXPECT_EQ(file_text("old.csv"), "kept\n");
        EXPECT_FALSE(std::filesystem::exists("new.json"));
        const RunResult to_stdout = run_command(kProgram + " in.res");
        EXPECT_NE(to_stdout.status, 0);
        EXPECT_EQ(to_stdout.out, "");
    }
    // Nothing was left beside the outputs either.
    for (const auto &entry : std::filesystem::directory_iterator(".")) {
        const std::string name = entry.path().filename();
        EXPECT_TRUE(name == "old.csv" || name == "in.res" || name.rfind("run.", 0) == 0) << name;
    }
}

// An existing output is replaced whole and keeps its permissions; a failed write leaves it
// as it was and no partial file beside it.
TEST_F(Export, OutputIsReplacedWholeOrNotAtAll) {
    write_result_set("in.res", sample_results(24, 4, true));
    // The table on standard output serves as the reference for the -o run, which ties both ways of
    // writing to the same bytes.
    const std::string expected = run_command(kProgram + " in.res").out;
    // The table has to be well above the size limit set further down; a smaller one would fit and
    // the limited run would succeed.
    ASSERT_GT(expected.size(), 4096u);
    write_text_file("out.csv", "old\n");
    ::chmod("out.csv", 0640);
    ASSERT_EQ(run_command(kProgram + " in.res -o out.csv").status, 0);
    EXPECT_EQ(file_text("out.csv"), expected);
    struct stat status;
    ASSERT_EQ(::stat("out.csv", &status), 0);
    // The mask strips the file type bits from st_mode. Under the common umask of 022 a newly
    // created file would get 0644, so 0640 shows that the mode of the old file was carried over.
    EXPECT_EQ(status.st_mode & 0777, 0640u);

    // A file size limit of 1 KiB makes the write fail part way.
    write_text_file("out.csv", "old\n");
    // A write over the limit raises SIGXFSZ, which by default kills the program. An ignored signal
    // stays ignored across exec, so the write returns an error instead and the program can report
    // it. Because of exec, the status is the program's own.
    const RunResult limited =
        run_command("sh -c 'ulimit -f 1; trap \"\" XFSZ; exec " + kProgram + " in.res -o out.csv'");
    EXPECT_NE(limited.status, 0);
    // Only the start is compared, as the rest is the reason for the failure.
    EXPECT_EQ(limited.err.rfind("rokaexport: out.csv: cannot write: ", 0), 0u) << limited.err;
    EXPECT_EQ(file_text("out.csv"), "old\n");
    for (const auto &entry : std::filesystem::directory_iterator(".")) {
        EXPECT_EQ(entry.path().filename().string().rfind("out.csv.", 0), std::string::npos)
            << entry.path();
    }
}

// The result file itself (under any name) and what cannot be replaced are refused in one line;
// standard output, by "-" or as a device, is written directly; a link keeps pointing where it
// did and its target is replaced.
TEST_F(Export, OutputThatIsTheResultFileALinkOrADevice) {
    write_result_set("in.csv", sample_results(3, 1, true));
    const std::string original = file_text("in.csv");
    const std::string csv = run_command(kProgram + " in.csv").out;
    ASSERT_EQ(csv.rfind("pass,element,", 0), 0u);
    std::filesystem::create_symlink("in.csv", "link.csv");
    std::filesystem::create_directory("folder.csv");
    const struct {
        const char *output;
        const char *message;
    } refusals[] = {
        {"in.csv", "rokaexport: in.csv is the result file in.csv; choose another output name\n"},
        {"./link.csv",
         "rokaexport: ./link.csv is the result file in.csv; choose another output name\n"},
        {"folder.csv", "rokaexport: folder.csv: cannot write: Is a directory\n"},
        {"absent/out.csv", "rokaexport: absent/out.csv: cannot write: No such file or directory\n"},
    };
    for (const auto &c : refusals) {
        const RunResult run = run_command(kProgram + " in.csv -o " + c.output);
        EXPECT_EQ(run.status, 1) << c.output;
        EXPECT_EQ(run.err, c.message);
    }
    EXPECT_EQ(file_text("in.csv"), original);

    for (const char *output : {"-", "/dev/stdout --format csv"}) {
        // Through a pipe, which a rename would have replaced by a plain file.
        const RunResult run =
            run_command("sh -c '" + kProgram + " in.csv -o " + output + " | cat'");
        EXPECT_EQ(run.status, 0) << output << "\n" << run.err;
        EXPECT_EQ(run.out, csv) << output;
    }

    std::filesystem::create_directory("store");
    write_text_file("store/out.csv", "old\n");
    std::filesystem::create_symlink("store/out.csv", "out.csv");
    ASSERT_EQ(run_command(kProgram + " in.csv -o out.csv").status, 0);
    EXPECT_EQ(file_text("store/out.csv"), csv);
    EXPECT_TRUE(std::filesystem::is_symlink("out.csv"));
    EXPECT_EQ(std::filesystem::read_symlink("out.csv"), "store/out.csv");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("store"),
                            std::filesystem::directory_iterator()),
              1);
}

// A name of one of the process's own descriptors is written through it as the shell opened it:
// a log appended to keeps what it held before the export.
TEST_F(Export, OwnDescriptorIsAppendedToAsOpened) {
    write_result_set("in.res", sample_results(24, 4, true));
    const std::string csv = run_command(kProgram + " in.res").out;
    for (const char *output : {"/dev/stdout", "/proc/self/fd/1", "/dev/fd/3 3>>log"}) {
        write_text_file("log", "keep\n");
        const RunResult run =
            run_command("sh -c '" + kProgram + " in.res --format csv -o " + output + " >> log'");
        EXPECT_EQ(run.status, 0) << output << "\n" << run.err;
        EXPECT_EQ(file_text("log"), "keep\n" + csv) << output;
    }
}

// Under a file size limit the write fails with its reason, exit status 1, instead of SIGXFSZ
// ending the program: an output it replaces stays as it was, with nothing left beside it;
// standard output, which the shell opened, holds what fitted.
TEST_F(Export, FileSizeLimitIsAWriteError) {
    write_result_set("in.res", sample_results(24, 4, true));
    const struct {
        const char *arguments, *message, *kept;
    } cases[] = {
        {" in.res -o out.csv", "rokaexport: out.csv: cannot write: File too large\n", "old\n"},
        {" in.res > out.csv", "rokaexport: standard output: cannot write: File too large\n",
         "pass,element,"},
    };
    for (const auto &c : cases) {
        write_text_file("out.csv", "old\n");
        const RunResult run =
            run_command("sh -c '" + file_size_limit_prefix(1024) + kProgram + c.arguments + "'");
        EXPECT_EQ(run.status, 1) << c.arguments;
        EXPECT_EQ(run.err, c.message);
        EXPECT_EQ(file_text("out.csv").rfind(c.kept, 0), 0u) << c.arguments;
        std::set<std::string> names;
        for (const auto &entry : std::filesystem::directory_iterator(".")) {
            names.insert(entry.path().filename().string());
        }
        EXPECT_EQ(names, (std::set<std::string>{"in.res", "out.csv", "run.out", "run.err"}));
    }
}

// An existing output the user may not write is refused and stays as it was, though its folder
// is writable.
TEST_F(Export, ReadOnlyOutputIsRefused) {
    write_result_set("in.res", sample_results(3, 1, true));
    write_text_file("out.csv", "kept\n");
    ::chmod("out.csv", 0444);
    ::chmod(".", 0777);
    const RunResult run =
        run_command(unprivileged_command_prefix() + kProgram + " in.res -o out.csv");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "rokaexport: out.csv: cannot write: Permission denied\n");
    EXPECT_EQ(file_text("out.csv"), "kept\n");
}

TEST_F(Export, FormatFromExtensionOrOption) {
    write_result_set("in.res", sample_results(3, 1, true));
    // An explicit --format wins over the extension, as out.data.vtk with csv shows, and capitals
    // in an extension count the same. The dot in ./out belongs to the path and gives no extension.
    const struct {
        const char *arguments;
        const char *starts;  // of the output, or of the message when refused
    } cases[] = {
        {"-o out.csv", "pass,element,x,y,distance,sigma1,"},
        {"-o out.json", "{\n  \"last_pass\": 1,"},
        {"-o out.vtk", "# vtk DataFile Version"},
        {"-o out.vtp", "<?xml version=\"1.0\"?>"},
        {"-o out.txt --format json", "{\n"},
        {"-o out.data.vtk --format csv", "pass,"},
        {"--elements -o out.csv", "element,x,y,start_x,start_y,end_x,end_y,length,normal_x"},
        {"-o OUT.VTP", "<?xml"},
        {"-o out.txt", "rokaexport: out.txt: unknown extension (.csv, .json, .vtk, .vtp): use "},
        {"-o out", "rokaexport: out: no extension to choose the format by"},
        {"-o ./out", "rokaexport: ./out: no extension to choose the format by"},
        {"-o out.json --elements", "rokaexport: --elements is a CSV table;"},
        {"--format vtk --elements", "rokaexport: --elements is a CSV table;"},
        {"-o out.csv --format xlsx", "--format: xlsx not in {csv,json,vtk,vtp}"},
    };
    for (const auto &c : cases) {
        const RunResult run = run_command(kProgram + " in.res " + c.arguments);
        // The table does not say which cases are refused; the status decides. A case that is
        // refused unexpectedly still fails, since the start of its output does not occur in the
        // message.
        if (run.status != 0) {
            EXPECT_NE(run.err.find(c.starts), std::string::npos) << c.arguments << "\n" << run.err;
            EXPECT_EQ(run.out, "");
            continue;
        }
        ASSERT_EQ(run.status, 0) << c.arguments << "\n" << run.err;
        std::string written;
        // Each file is removed once read, so the next case can't pick up a stale one. If nothing
        // was written, the text stays empty and the comparison below fails.
        for (const char *name :
             {"out.csv", "out.json", "out.vtk", "out.vtp", "out.txt", "out.data.vtk", "OUT.VTP"}) {
            if (std::filesystem::exists(name)) written = file_text(name);
            std::filesystem::remove_all(name);
        }
        EXPECT_EQ(written.rfind(c.starts, 0), 0u) << c.arguments << "\n" << written.substr(0, 80);
    }
    // Standard output: CSV unless told otherwise, and a failed write is no success.
    EXPECT_EQ(run_command(kProgram + " in.res").out.rfind("pass,element,", 0), 0u);
    EXPECT_EQ(run_command(kProgram + " --format vtk in.res").out.rfind("# vtk", 0), 0u);
    // Every write to /dev/full fails for lack of space. With buffered output that may show only at
    // the final flush, so the program has to check that too before it reports success. The inner
    // sh keeps the redirection with this one program.
    const RunResult full = run_command("sh -c '" + kProgram + " in.res >/dev/full'");
    EXPECT_NE(full.status, 0);
    EXPECT_EQ(full.err, "rokaexport: standard output: cannot write: No space left on device\n");
}

TEST_F(Export, HelpAndVersion) {
    const RunResult help = run_command(kProgram + " --help");
    EXPECT_EQ(help.status, 0);
    for (const char *word : {"RESULT", "--output", "--format", "--elements", "--version"}) {
        EXPECT_NE(help.out.find(word), std::string::npos) << word;
    }
    // The manual page describes every option that the help lists.
    const std::string manual = file_text(MANUAL_PAGE);
    // The manual is searched as roff source, where an option's hyphens are written as \-. The list
    // is kept by hand: a new option must be added here and to the words above.
    for (const char *option : {"\\-o", "\\-\\-output", "\\-\\-format", "\\-\\-elements",
                               "\\-\\-help", "\\-\\-version"}) {
        EXPECT_NE(manual.find(option), std::string::npos) << option;
    }
    const RunResult version = run_command(kProgram + " --version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("rokaexport ", 0), 0u);
    // Run without arguments, the program has to name the missing RESULT argument.
    const RunResult none = run_command(kProgram);
    EXPECT_NE(none.status, 0);
    EXPECT_NE(none.err.find("RESULT"), std::string::npos) << none.err;
}

// Without a failure assessment the three failure columns are empty, never "failed".
TEST_F(Export, NoAssessmentLeavesTheFailureColumnsEmpty) {
    for (bool assessed : {false, true}) {
        write_result_set("in.res", sample_results(4, 2, assessed));
        // Both tables carry the failure columns. The option brings its own trailing blank, so the
        // empty one adds nothing to the command.
        for (const char *option : {"", "--elements "}) {
            const RunResult run = run_command(kProgram + " " + option + "in.res");
            ASSERT_EQ(run.status, 0);
            for (const auto &row : csv_rows(run.out)) {
                for (const char *column : {"strength_factor", "failure", "failure_angle_deg"}) {
                    // One comparison covers both directions: empty without an assessment, filled
                    // with one. A missing column makes at() throw, which fails the test too.
                    EXPECT_EQ(row.at(column).empty(), !assessed) << column << option;
                }
                if (assessed) {
                    EXPECT_NE(row.at("failure"), "");
                }
            }
        }
    }
}

// Every output tells an assessment from the file alone, the same way. The models are roka's
// own: without a UCS, and with a UCS but a Hoek-Brown s of 0 and tension on the wall, where
// every boundary point fails in tension with a strength factor of -0 and an angle of 90, while
// the points further in hold a factor above 0.
TEST_F(Export, EveryOutputTellsTheAssessmentFromTheFile) {
    const struct {
        const char *model;
        const char *ucs_m_s;
        int last_pass;
        bool assessed;
    } cases[] = {
        {"no UCS", "0. 0. 0.", 2, false},
        {"tension failure in pass 0 only", "100. 10. 0.", 0, true},
        {"pass 0's factors 0, later ones not", "100. 10. 0.", 3, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.model);
        write_text_file("model.dat", "'WALL IN TENSION' 1 2 0 0 100 " +
                                         std::to_string(c.last_pass) + " 0.5 1000. 0.25 " +
                                         c.ucs_m_s +
                                         "\n5. 10.\n20 0. 0. 0. 180. 1. 1. 0.\n"
                                         "20 0. 0. 180. 360. 1. 1. 0.\n1 40 -2. -2.\n0 0 0. 0.\n");
        ASSERT_EQ(run_command(ROKA_PATH " model.dat wall.res").status, 0);
        for (const char *option : {"", "--elements "}) {
            const RunResult run = run_command(kProgram + " " + option + "wall.res");
            ASSERT_EQ(run.status, 0) << run.err;
            for (const auto &row : csv_rows(run.out)) {
                if (row.count("pass") != 0 && row.at("pass") != "0") continue;
                EXPECT_EQ(row.at("strength_factor"), c.assessed ? "-0" : "") << option;
                EXPECT_EQ(row.at("failure"), c.assessed ? "tension" : "") << option;
                EXPECT_EQ(row.at("failure_angle_deg"), c.assessed ? "90" : "") << option;
            }
        }
        const RunResult json = run_command(kProgram + " --format json wall.res");
        ASSERT_EQ(json.status, 0) << json.err;
        const std::string flag = c.assessed ? "true" : "false";
        EXPECT_NE(json.out.find("\"failure_assessed\": " + flag + ","), std::string::npos);
        EXPECT_EQ(json.out.find("\"strength_factor\": -0.0,") != std::string::npos, c.assessed);
        for (const char *format : {"vtk", "vtp"}) {
            const RunResult vtk = run_command(kProgram + " --format " + format + " wall.res");
            ASSERT_EQ(vtk.status, 0) << vtk.err;
            EXPECT_EQ(vtk.out.find("strength_factor") != std::string::npos, c.assessed) << format;
        }
    }
}
