// project_file.h: a project file (TOML) read into a Project, every fault named by key and line
#pragma once

#include <string>

#include "common/status.h"
#include "project/project.h"

// Reads the project file at `path` into *project. On an error *project is left as it was and
// the message reads "PATH:LINE: KEY: what is wrong", KEY dotted from the file's top
// (`opening[2].circle.radius`, tables of an array counted from 0); a TOML syntax error gives
// toml++'s description at its line. A DXF path is resolved against the file's folder.
Status read_project(const std::string &path, Project *project);

// The same for `text`, the content of a project file said to be at `path` (for the messages,
// project->path and the DXF paths).
Status read_project_text(const std::string &text, const std::string &path, Project *project);
