// model_conversion.cpp: a card model written out as the equivalent project file
#include "rokamap/model_conversion.h"

#include <cstdio>
#include <string>

#include "analysis/card_model.h"
#include "common/output_file.h"
#include "project/card_conversion.h"
#include "project/model_limits.h"
#include "rocklib/solved_model.h"

int convert_model(const MapOptions &options) {
    if (is_project_file(options.model_path)) {
        std::fprintf(stderr,
                     "rokamap: %s is a project file already; --convert takes a card model\n",
                     options.model_path.c_str());
        return 2;
    }
    CardModel card;
    const Status read = read_card_model(options.model_path, kMaxModelElements, &card);
    if (!read.ok()) {
        std::fprintf(stderr, "rokamap: %s\n", read.message().c_str());
        return 1;
    }
    std::string text;
    const Status converted = card_model_project_text(card, &text);
    if (!converted.ok()) {
        std::fprintf(stderr, "rokamap: %s: %s\n", options.model_path.c_str(),
                     converted.message().c_str());
        return 1;
    }
    const std::string path = options.prefix + ".toml";
    OutputFile output;
    Status written = refuse_input_as_output(path, options.model_path, "the model file");
    if (written.ok()) written = output.open(path);
    if (written.ok()) {
        std::fputs(text.c_str(), output.stream());
        written = output.commit();
    }
    if (!written.ok()) {
        std::fprintf(stderr, "rokamap: %s\n", written.message().c_str());
        return 1;
    }
    std::printf("%s\n", path.c_str());
    return 0;
}
