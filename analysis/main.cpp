// main.cpp: the analysis program roka
int main() { return 0; }
