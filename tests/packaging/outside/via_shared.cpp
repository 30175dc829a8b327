// The chart program's work done by a shared library (chart.cpp built with its
// main renamed), which holds the static ziwei core.
int ziwei_outside_chart(int argc, char** argv);

int main(int argc, char** argv) { return ziwei_outside_chart(argc, argv); }
