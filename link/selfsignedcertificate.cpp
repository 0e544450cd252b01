// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/selfsignedcertificate.h"

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>

namespace {

template <auto Free>
struct Deleter
{
    template <typename T>
    void operator()(T *p) const { Free(p); }
};
using Key = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY_free>>;
using Certificate = std::unique_ptr<X509, Deleter<X509_free>>;
using Extension = std::unique_ptr<X509_EXTENSION, Deleter<X509_EXTENSION_free>>;
using Number = std::unique_ptr<BIGNUM, Deleter<BN_free>>;
using Memory = std::unique_ptr<BIO, Deleter<BIO_free>>;

// libcrypto's own reason goes with ours, for whoever reads a report.
using Step = CertificateError::Step;

[[noreturn]] void fail(Step step)
{
    char detail[256] = "";
    ERR_error_string_n(ERR_get_error(), detail, sizeof detail);
    ERR_clear_error();
    throw CertificateError(step, QString::fromLatin1(detail));
}

void check(int result, Step step)
{
    if (result <= 0)
        fail(step);
}

void addExtension(X509 *certificate, int nid, const char *value)
{
    X509V3_CTX context;
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    const Extension extension(X509V3_EXT_conf_nid(nullptr, &context, nid, value));
    if (!extension)
        fail(Step::Extension);
    check(X509_add_ext(certificate, extension.get(), -1), Step::Extension);
}

template <typename Write>
QByteArray pem(Write write)
{
    const Memory out(BIO_new(BIO_s_mem()));
    if (!out)
        fail(Step::Pem);
    check(write(out.get()), Step::Pem);
    char *data = nullptr;
    const long size = BIO_get_mem_data(out.get(), &data);
    return QByteArray(data, qsizetype(size));
}

} // namespace

namespace {

// The certificate for the key, in PEM.
QByteArray certify(EVP_PKEY *key, const QString &commonName, const QDateTime &validFrom, const QDateTime &validUntil)
{
    const Certificate certificate(X509_new());
    if (!certificate)
        fail(Step::Certificate);
    X509 *x = certificate.get();
    check(X509_set_version(x, X509_VERSION_3), Step::Version);

    // 127 random bits: unique without a register of issued numbers, and
    // positive as RFC 5280 asks.
    unsigned char serial[16];
    check(RAND_bytes(serial, sizeof serial), Step::SerialNumber);
    serial[0] &= 0x7f;
    const Number number(BN_bin2bn(serial, sizeof serial, nullptr));
    if (!number || !BN_to_ASN1_INTEGER(number.get(), X509_get_serialNumber(x)))
        fail(Step::SerialNumber);

    if (!ASN1_TIME_set(X509_getm_notBefore(x), time_t(validFrom.toSecsSinceEpoch()))
        || !ASN1_TIME_set(X509_getm_notAfter(x), time_t(validUntil.toSecsSinceEpoch())))
        fail(Step::Validity);
    check(X509_set_pubkey(x, key), Step::PublicKey);

    X509_NAME *name = X509_get_subject_name(x);
    const QByteArray cn = commonName.toUtf8();
    check(X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char *>(cn.constData()),
                                     int(cn.size()), -1, 0),
          Step::Name);
    check(X509_set_issuer_name(x, name), Step::Issuer);

    // No key usage: one without certificate signing would make the
    // certificate fail the check that it issued itself.
    addExtension(x, NID_basic_constraints, "critical,CA:FALSE");
    addExtension(x, NID_ext_key_usage, "clientAuth");
    addExtension(x, NID_subject_key_identifier, "hash");
    // The authority key identifier tells this certificate from another
    // computer's of the same user, whose subject is the same: without it a
    // server that holds both may weigh this one against the other's key.
    addExtension(x, NID_authority_key_identifier, "keyid:always");
    check(X509_sign(x, key, EVP_sha256()), Step::Signature);
    return pem([x](BIO *out) { return PEM_write_bio_X509(out, x); });
}

// An encrypted key is not ours; libcrypto would ask for its password on the
// terminal.
Key readPrivateKey(const QByteArray &privateKeyPem)
{
    const Memory in(BIO_new_mem_buf(privateKeyPem.constData(), int(privateKeyPem.size())));
    if (!in)
        return Key();
    pem_password_cb *noPassword = [](char *, int, int, void *) { return 0; };
    Key key(PEM_read_bio_PrivateKey(in.get(), nullptr, noPassword, nullptr));
    ERR_clear_error();
    return key;
}

// Qt's TLS on Windows (Schannel) hands this computer's key to the system in
// a PKCS #12 that it builds itself, and builds it for RSA keys only (Qt
// 6.4): there the key is RSA of 3072 bits, as strong as P-256.
Key newKey()
{
#ifdef Q_OS_WIN
    return Key(EVP_RSA_gen(3072));
#else
    return Key(EVP_EC_gen("P-256"));
#endif
}

} // namespace

SelfSignedCertificate makeSelfSignedCertificate(const QString &commonName, const QDateTime &validFrom,
                                                const QDateTime &validUntil)
{
    const Key key = newKey();
    if (!key)
        fail(Step::Key);
    SelfSignedCertificate made;
    made.certificatePem = certify(key.get(), commonName, validFrom, validUntil);
    made.privateKeyPem = pem([&key](BIO *out) {
        return PEM_write_bio_PrivateKey(out, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
    });
    return made;
}

QByteArray makeCertificateForKey(const QByteArray &privateKeyPem, const QString &commonName,
                                 const QDateTime &validFrom, const QDateTime &validUntil)
{
    const Key key = readPrivateKey(privateKeyPem);
    if (!key)
        throw CertificateError(Step::KeyUnreadable);
    return certify(key.get(), commonName, validFrom, validUntil);
}

bool keyMatchesCertificate(const QByteArray &certificatePem, const QByteArray &privateKeyPem)
{
    const Memory certificateIn(BIO_new_mem_buf(certificatePem.constData(), int(certificatePem.size())));
    if (!certificateIn)
        return false;
    const Certificate certificate(PEM_read_bio_X509(certificateIn.get(), nullptr, nullptr, nullptr));
    const Key key = readPrivateKey(privateKeyPem);
    const bool matches = certificate && key && X509_check_private_key(certificate.get(), key.get()) == 1;
    ERR_clear_error();
    return matches;
}
