<!DOCTYPE html>
<html lang="zh-CN"><head><meta charset="utf-8"><meta name="viewport" content="width=device-width, initial-scale=1">
<title>花果山珍</title><style>body{margin:0;font-family:sans-serif;background:#eeeeef;color:#333}header{background:#53ab3a;color:#fff;padding:16px}header h1{margin:0;font-size:20px}section{background:#fff;margin:10px;padding:12px;border-radius:6px}a.cmd{display:block;margin:8px 0;padding:10px;text-align:center;border:1px solid #53ab3a;border-radius:5px;color:#53ab3a;text-decoration:none}</style></head>
<body><header><h1>花果山珍 · 机场商城</h1><p>登机前选好特产，落地即取</p></header>
<section><h2>今日推荐</h2>
<a class="cmd" href="product/productlist_out.do?method=productitem&amp;id=1">云南普洱茶 ¥168</a>
<a class="cmd" href="product/productlist_out.do?method=productitem&amp;id=2">北京烤鸭礼盒 ¥128</a></section>
<section><h2>我的订单</h2><p id="status">登录后查看订单</p>
<a class="cmd" href="zelvane://ZelAirportBusiness.login">登录</a></section>
<script>function loginSussecc(id){document.getElementById('status').textContent='已登录，正在载入订单';}</script>
</body></html>
