#include <cstdio>
int main() { std::puts("runchase"); return 0; }
