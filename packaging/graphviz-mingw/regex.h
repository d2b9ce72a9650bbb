/* Graphviz's gvc includes <regex.h>, which MinGW-w64 has not. Only two things there use it:
 * loading plugins at run time, which the Windows layout program leaves out, and reading the size
 * of an SVG file used as a node's image, which the include graph never asks for. These stand-ins
 * match nothing, so that the latter reports an error instead of reading the file. */
#ifndef TARSEL_GRAPHVIZ_REGEX_H
#define TARSEL_GRAPHVIZ_REGEX_H

#include <stddef.h>

#define REG_EXTENDED 1
#define REG_NOSUB 4
#define REG_NOMATCH 1

typedef struct {
  size_t re_nsub;
} regex_t;
typedef ptrdiff_t regoff_t;
typedef struct {
  regoff_t rm_so, rm_eo;
} regmatch_t;

static inline int regcomp(regex_t* re, const char* pattern, int flags) {
  (void)pattern;
  (void)flags;
  re->re_nsub = 0;
  return REG_NOMATCH;
}
static inline int regexec(const regex_t* re, const char* text, size_t count, regmatch_t* matches,
                          int flags) {
  (void)re;
  (void)text;
  (void)count;
  (void)matches;
  (void)flags;
  return REG_NOMATCH;
}
static inline void regfree(regex_t* re) { (void)re; }

#endif
