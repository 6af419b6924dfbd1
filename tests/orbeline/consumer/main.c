/* A caller of the installed library: a String result, released, and a Single result. */
#include <orbeline/orbeline.h>
#include <stdio.h>
#include <string.h>

int main(void) {
  HostString format = CGETDATEFORMAT();
  uint16_t length = 0;
  const char* bytes = HostStringDeref(format, &length);
  int ok = length == 10 && memcmp(bytes, "dd/mm/yyyy", 10) == 0;
  HostStringDestroy(format);
  float version = CGETVERSION();
  ok = ok && version > 3.51f && version < 3.53f && HostStringLiveCount() == 0;
  printf("%s\n", ok ? "consumer ok" : "consumer FAILED");
  return ok ? 0 : 1;
}
