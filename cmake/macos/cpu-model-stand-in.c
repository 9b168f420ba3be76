/* What compiler-rt gives __builtin_cpu_supports on x86-64, for the macOS
   build check alone (see cmake/macos.cmake): all zero, a CPU without any
   feature. */
struct cpu_model {
    unsigned int vendor;
    unsigned int type;
    unsigned int subtype;
    unsigned int features[1];
};
struct cpu_model __cpu_model;
unsigned int __cpu_features2[3];
