#!/bin/sh
# Makes the online tests' certificates in the build (never committed): OUT/ca.pem, an
# authority, and OUT/service.pem with OUT/service-key.pem, the service's certificate it
# signed for the names "service.test" and "localhost" and the addresses 127.0.0.1 and
# 10.77.0.1 (the namespace match's service); OUT/elsewhere.pem with its key, signed by the
# same authority for "elsewhere.test" only; OUT/stranger.pem with its key, for the same names
# as the service's but signed by an authority of its own (OUT/stranger-ca.pem). Keys are
# fresh P-256 keys each build.
set -eu
out=$1
mkdir -p "$out"
cd "$out"
cat >openssl.cnf <<'CONF'
[req]
distinguished_name = dn
prompt = no
[dn]
CN = unused
[authority]
basicConstraints = critical, CA:TRUE
keyUsage = critical, keyCertSign, cRLSign
subjectKeyIdentifier = hash
[leaf]
basicConstraints = critical, CA:FALSE
keyUsage = critical, digitalSignature
extendedKeyUsage = serverAuth
authorityKeyIdentifier = keyid
CONF
authority() { # NAME SUBJECT
    openssl req -config openssl.cnf -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 3650 \
        -subj "/CN=$2" -extensions authority -keyout "$1-key.pem" -out "$1.pem" 2>/dev/null
}
leaf() { # NAME AUTHORITY SUBJECT NAMES
    openssl req -config openssl.cnf -new -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes \
        -subj "/CN=$3" -keyout "$1-key.pem" -out "$1.csr" 2>/dev/null
    printf '[leaf]\nbasicConstraints = critical, CA:FALSE\nkeyUsage = critical, digitalSignature\nextendedKeyUsage = serverAuth\nauthorityKeyIdentifier = keyid\nsubjectAltName = %s\n' "$4" >"$1.ext"
    openssl x509 -req -in "$1.csr" -CA "$2.pem" -CAkey "$2-key.pem" -CAcreateserial -days 3650 \
        -extfile "$1.ext" -extensions leaf -out "$1.pem" 2>/dev/null
    rm -f "$1.csr" "$1.ext"
}
authority ca "Qel test authority"
authority stranger-ca "Somebody else's authority"
leaf service ca service.test "DNS:service.test, DNS:localhost, IP:127.0.0.1, IP:10.77.0.1"
leaf elsewhere ca elsewhere.test "DNS:elsewhere.test"
leaf stranger stranger-ca service.test "DNS:service.test, DNS:localhost, IP:127.0.0.1, IP:10.77.0.1"
rm -f ./*.srl
