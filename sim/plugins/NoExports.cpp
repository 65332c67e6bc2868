// A library that loads and offers nothing.
extern const char kContent[] = "no exports";
