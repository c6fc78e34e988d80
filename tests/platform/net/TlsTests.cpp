/*
 * Serves HTTPS with a self-signed certificate made in memory and checks that the client refuses
 * it. selfSignedServer builds the key, certificate and server; LoopbackServer runs it and puts the
 * https scheme in its URLs. The refusal has to show on both sides: an error in the client's result
 * and a request counter still at zero.
 */
#include "platform/core/MainThread.h"
#include "platform/net/HttpClient.h"
#include "platform/net/LoopbackServer.h"

#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <openssl/x509.h>

using namespace Ostrel::Platform;
using namespace std::chrono_literals;
using Ostrel::Testing::LoopbackServer;

namespace {

// An https server on loopback whose certificate nobody vouches for.
std::unique_ptr<httplib::Server> selfSignedServer() {
    EVP_PKEY* key = EVP_RSA_gen(2048);
    X509* cert = X509_new();
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Valid from an hour ago to an hour ahead, so the dates give no reason for refusal.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1,
                               0);
    // Issuer equals subject and the certificate is signed with its own key, so no chain leads to a
    // trusted root.
    X509_set_issuer_name(cert, name);
    X509_sign(cert, key, EVP_sha256());
    auto server = std::make_unique<httplib::SSLServer>(cert, key);
    // The SSL context holds its own references, so the local ones are released here.
    X509_free(cert);
    EVP_PKEY_free(key);
    return server;
}

} // namespace

TEST(HttpClientTls, AServerWhoseCertificateCannotBeVerifiedIsRefused) {
    LoopbackServer server(selfSignedServer(), "https");
    server.server.Get("/getServerTime", [&](const httplib::Request&, httplib::Response& res) {
        ++server.requestsSeen;
        res.set_content(R"({"timestamp":{"_seconds":1}})", "application/json");
    });
    MainThread::Clear();
    auto task = HttpClient::Get(server.url("/getServerTime"));
    ASSERT_TRUE(HttpClient::WaitUntilIdle(10s));
    MainThread::Drain();

    // The task still succeeds; the failed connection is reported inside its result, with status 0
    // because no response arrived.
    ASSERT_TRUE(task.IsSucceeded());
    EXPECT_FALSE(task.Result().ok());
    EXPECT_EQ(task.Result().status, 0);
    EXPECT_NE(task.Result().error.find("certificate"), std::string::npos) << task.Result().error;
    EXPECT_TRUE(task.Result().body.empty());
    EXPECT_EQ(server.requestsSeen, 0);   // no request was sent over the unverified link
}
