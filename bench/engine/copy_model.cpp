// copy_model.cpp: the bare process roka is measured against: reads a model file, writes a copy
#include <fstream>
#include <iostream>

int main(int argc, char **argv) {
    if (argc != 3) {
        std::cerr << "usage: copy_model MODEL COPY\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::ofstream out(argv[2], std::ios::binary);
    out << in.rdbuf();
    return in && out ? 0 : 1;
}
