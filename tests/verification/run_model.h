// run_model.h: one run of roka on a model file, in a folder of its own
#pragma once

#include <string>

// Copies `model_path` into `work_dir` and runs `roka` there on it, with short names on its
// command line (it takes at most 79 characters) and no replies on its standard input. Its
// console and warnings go to files beside the result. True when it ended with status 0 and
// no warning; `result_path` names the result file.
bool run_model(const std::string &roka, const std::string &model_path, const std::string &work_dir,
               std::string *result_path, std::string *failure);
