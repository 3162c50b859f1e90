# The script the self-test's records run: it is never run, only named.
