// Gives the libraries' shared precompiled header of the standard headers a target to be
// built with.
