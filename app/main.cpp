#include <cstdio>

int main() {
  std::puts("ricochet");
  return 0;
}
